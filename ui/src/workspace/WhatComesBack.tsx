// The details panel before there is a result: the five files a run gives back.
const files: readonly [string, string][] = [
  ["Overlay.pdf", " — your sheets, every item numbered and boxed."],
  ["Schedule.xlsx", " — one row per item, ready to price."],
  ["Discrepancies.md", " — where the sheets disagree, and why it costs money."],
  ["Summary.pdf", " — one page of totals."],
  ["Walkthrough.mp4", " — a flythrough to forward to your partner."],
];

export function WhatComesBack() {
  return (
    <section className="comes">
      <h2 className="comes__title">What comes back</h2>
      <ol className="comes__list">
        {files.map(([name, line]) => (
          <li key={name} className="comes__entry">
            <b>{name}</b>
            {line}
          </li>
        ))}
      </ol>
      <p className="comes__note">
        Draft count for estimator review; verify all quantities and dimensions against plans before bidding.
      </p>
    </section>
  );
}
