// Server-sent events read from a fetch body: EventSource cannot send the Authorization header.

export interface ServerEvent {
  event: string;
  data: string;
}

// Splits a growing text into complete events; what follows the last blank line is kept for
// the next piece.
export class ServerEventParser {
  private buffer = "";
  // A piece that ends in CR may be half of a CRLF: the CR waits for the next piece.
  private carriage = false;

  push(text: string): ServerEvent[] {
    const joined = (this.carriage ? "\r" : "") + text;
    this.carriage = joined.endsWith("\r");
    this.buffer += (this.carriage ? joined.slice(0, -1) : joined).replace(/\r\n?/g, "\n");
    const events: ServerEvent[] = [];
    for (let end = this.buffer.indexOf("\n\n"); end >= 0; end = this.buffer.indexOf("\n\n")) {
      const block = this.buffer.slice(0, end);
      this.buffer = this.buffer.slice(end + 2);
      let event = "message";
      const data: string[] = [];
      for (const line of block.split("\n")) {
        if (line.startsWith(":")) continue;
        const colon = line.indexOf(":");
        const field = colon < 0 ? line : line.slice(0, colon);
        const value = colon < 0 ? "" : line.slice(colon + 1).replace(/^ /, "");
        if (field === "event") event = value;
        else if (field === "data") data.push(value);
      }
      if (data.length > 0) events.push({ event, data: data.join("\n") });
    }
    return events;
  }
}

export async function* readServerEvents(body: ReadableStream<Uint8Array>): AsyncGenerator<ServerEvent> {
  const parser = new ServerEventParser();
  const decoder = new TextDecoder();
  const reader = body.getReader();
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      yield* parser.push(decoder.decode(value, { stream: true }));
    }
    yield* parser.push(decoder.decode() + "\n\n");
  } finally {
    reader.releaseLock();
  }
}
