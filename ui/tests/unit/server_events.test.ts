import { expect, test } from "vitest";
import { ServerEventParser } from "../../src/services/server_events";

test("events split anywhere across pieces come out whole and in order", () => {
  const stream =
    'event: stage\ndata: {"step":"read","message":"Opened 14 sheets"}\n\n' +
    ": keep-alive\n\n" +
    'event: outcome\r\ndata: {"pending":null}\r\n\r\n';
  for (let cut = 1; cut < stream.length; ++cut) {
    const parser = new ServerEventParser();
    const events = [...parser.push(stream.slice(0, cut)), ...parser.push(stream.slice(cut))];
    expect(events).toEqual([
      { event: "stage", data: '{"step":"read","message":"Opened 14 sheets"}' },
      { event: "outcome", data: '{"pending":null}' },
    ]);
  }
});

test("an event without a name is a message; data lines join with newlines", () => {
  expect(new ServerEventParser().push("data: a\ndata: b\n\n")).toEqual([{ event: "message", data: "a\nb" }]);
});
