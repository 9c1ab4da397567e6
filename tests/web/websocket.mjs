// A minimal WebSocket client (RFC 6455), enough for Chromium's debugging protocol:
// text messages of any size, pings answered, no extensions. Debian 12's node (18)
// has no WebSocket of its own, and the test should need nothing from npm.
import { request } from "node:http";
import { randomBytes, createHash } from "node:crypto";

const GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

export class MiniWebSocket {
  // Resolves once the handshake is done.
  static connect(url) {
    return new Promise((resolve, reject) => {
      const key = randomBytes(16).toString("base64");
      const req = request(url.replace(/^ws:/, "http:"), {
        headers: { Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13", "Sec-WebSocket-Key": key },
      });
      req.on("upgrade", (res, socket, head) => {
        const expected = createHash("sha1").update(key + GUID).digest("base64");
        if (res.headers["sec-websocket-accept"] !== expected) {
          socket.destroy();
          reject(new Error("bad WebSocket handshake from " + url));
          return;
        }
        resolve(new MiniWebSocket(socket, head));
      });
      req.on("response", (res) => reject(new Error(`no WebSocket at ${url} (HTTP ${res.statusCode})`)));
      req.on("error", reject);
      req.end();
    });
  }

  constructor(socket, head) {
    this.socket = socket;
    this.buffer = head && head.length ? Buffer.from(head) : Buffer.alloc(0);
    this.fragments = [];
    this.onmessage = null;
    this.onclose = null;
    socket.on("data", (d) => {
      this.buffer = Buffer.concat([this.buffer, d]);
      this.drain();
    });
    socket.on("close", () => this.onclose && this.onclose());
    socket.on("error", () => {});
    this.drain();
  }

  drain() {
    for (;;) {
      const b = this.buffer;
      if (b.length < 2) return;
      const fin = (b[0] & 0x80) !== 0, opcode = b[0] & 0x0f;
      let length = b[1] & 0x7f, offset = 2;
      if (length === 126) {
        if (b.length < 4) return;
        length = b.readUInt16BE(2);
        offset = 4;
      } else if (length === 127) {
        if (b.length < 10) return;
        length = Number(b.readBigUInt64BE(2));
        offset = 10;
      }
      if (b[1] & 0x80) offset += 4;  // servers do not mask; skip a key if one came anyway
      if (b.length < offset + length) return;
      const payload = b.subarray(offset, offset + length);
      this.buffer = b.subarray(offset + length);
      if (opcode === 0x8) {
        this.socket.end();
        return;
      }
      if (opcode === 0x9) {
        this.frame(0xa, payload);
        continue;
      }
      if (opcode === 0x1 || opcode === 0x2 || opcode === 0x0) {
        this.fragments.push(Buffer.from(payload));
        if (fin) {
          const text = Buffer.concat(this.fragments).toString("utf8");
          this.fragments = [];
          if (this.onmessage) this.onmessage({ data: text });
        }
      }
    }
  }

  frame(opcode, payload) {
    const mask = randomBytes(4);
    const n = payload.length;
    const header = n < 126 ? Buffer.from([0x80 | opcode, 0x80 | n])
      : n < 65536 ? Buffer.from([0x80 | opcode, 0x80 | 126, n >> 8, n & 0xff])
      : (() => { const h = Buffer.alloc(10); h[0] = 0x80 | opcode; h[1] = 0x80 | 127; h.writeBigUInt64BE(BigInt(n), 2); return h; })();
    const body = Buffer.alloc(n);
    for (let i = 0; i < n; ++i) body[i] = payload[i] ^ mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, body]));
  }

  send(text) {
    this.frame(0x1, Buffer.from(text, "utf8"));
  }

  close() {
    try {
      this.frame(0x8, Buffer.alloc(0));
    } catch {}
    this.socket.end();
  }
}
