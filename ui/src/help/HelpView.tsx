// The help view in the main area: how it works, the keys, the guide, the tour again and About;
// then what it reads, where the files go and the disclaimer.
import { useState, type MouseEvent } from "react";
import { isDesktop } from "../app/host";
import { aboutSettings } from "./about_settings";
import {
  beforeYouBid,
  helpKeys,
  helpSteps,
  quickStartPath,
  whatItReads,
  whereFilesGoDesktop,
  whereFilesGoWeb,
} from "./help_texts";
import { saveQuickStart } from "./quick_start";
import "../styles/help.css";

export interface HelpViewProps {
  onShowTour(): void;
}

const version = "1.0.0";

export function HelpView({ onShowTour }: HelpViewProps) {
  const desktop = isDesktop();
  const [guideMessage, setGuideMessage] = useState<string | null>(null);
  // On the desktop the guide is saved as a file; in a browser the link opens it in a new window.
  const openGuide = (event: MouseEvent<HTMLAnchorElement>) => {
    if (!desktop) return;
    event.preventDefault();
    setGuideMessage(null);
    void saveQuickStart().then(setGuideMessage);
  };
  return (
    <article className="help">
      <section className="help__part">
        <h1 className="help__title">Help</h1>
        <p className="help__muted">Tessary · Plan counts &amp; bid intelligence</p>

        <h2 className="help__heading">How it works</h2>
        <ol className="help__steps">
          {helpSteps.map((step) => (
            <li key={step.title}>
              <strong>{step.title}.</strong> {step.body}
            </li>
          ))}
        </ol>

        <h2 className="help__heading">Keyboard</h2>
        <table className="help__keys">
          <thead className="visually-hidden">
            <tr>
              <th scope="col">Key</th>
              <th scope="col">Action</th>
            </tr>
          </thead>
          <tbody>
            {helpKeys.map((key) => (
              <tr key={key.cap}>
                <td>
                  <kbd className="help__cap">{key.cap}</kbd>
                </td>
                <td>{key.action}</td>
              </tr>
            ))}
          </tbody>
        </table>

        <h2 className="help__heading">Guides</h2>
        <p>
          <a className="help__link" href={quickStartPath} target="_blank" rel="noopener" onClick={openGuide}>
            Quick-start guide (PDF)
          </a>
        </p>
        {guideMessage !== null && (
          <p className="help__alert" role="alert">
            {guideMessage}
          </p>
        )}

        <button type="button" className="button help__tour" onClick={onShowTour}>
          Show the tour again
        </button>

        <h2 className="help__heading">About</h2>
        <p className="help__muted">
          Tessary {version} · {aboutSettings.maker}, {aboutSettings.place}
        </p>
        <p className="help__muted">Support: {aboutSettings.supportEmail}</p>
      </section>

      <section className="help__part">
        <h2 className="help__heading">What it reads</h2>
        <p className="help__text">{whatItReads}</p>
        <h2 className="help__heading">Where the files go</h2>
        <p className="help__text">{desktop ? whereFilesGoDesktop : whereFilesGoWeb}</p>
        <h2 className="help__heading">Before you bid</h2>
        <p className="help__text">{beforeYouBid}</p>
      </section>
    </article>
  );
}
