// The official authentication client against `tessary serve`'s stand-in: request a link, read
// it from the outbox, verify it, read, refresh and end the session; a used link and a tampered
// token are refused. TESSARY_CLI names the tessary program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createClient } from '@supabase/supabase-js';

function startService(data) {
  const child = spawn(process.env.TESSARY_CLI, ['serve', '--port', '0', '--data', data], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const port = /127\.0\.0\.1:(\d+)/.exec(seen);
      if (port) resolve({ child, origin: `http://127.0.0.1:${port[1]}` });
    });
    child.on('exit', () => reject(new Error('tessary serve ended before serving')));
  });
}

function memoryStorage() {
  const items = new Map();
  return {
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => items.set(k, v),
    removeItem: (k) => items.delete(k),
    items,
  };
}

function newestLink(data) {
  const outbox = join(data, 'standin', 'outbox');
  const mails = readdirSync(outbox).filter((f) => f.endsWith('.eml')).sort();
  const text = readFileSync(join(outbox, mails[mails.length - 1]), 'utf8');
  return new URL(/http:\/\/\S+\/welcome\?\S+/.exec(text)[0]);
}

test('supabase-js signs in, refreshes and signs out through the stand-in', async () => {
  const data = mkdtempSync(join(tmpdir(), 'tessary-supabase-js-'));
  const { child, origin } = await startService(data);
  try {
    const config = await (await fetch(`${origin}/api/config`)).json();
    assert.equal(config.supabaseUrl, origin);
    const storage = memoryStorage();
    const supabase = createClient(config.supabaseUrl, config.anonKey, {
      // Node 20 has no WebSocket of its own; the realtime channel is never opened here.
      realtime: { transport: class NoSocket {} },
      auth: { storage, storageKey: 'tessary.auth', persistSession: true, autoRefreshToken: false, detectSessionInUrl: false },
    });

    const start = await fetch(`${origin}/api/start`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ name: 'Dana Reyes', org_name: '', email: 'dana@example.com', seat_band: '1-2', ref: null }),
    });
    assert.deepEqual(await start.json(), { ok: true });
    const link = newestLink(data);
    const tokenHash = link.searchParams.get('t');
    assert.ok(link.searchParams.get('account'));

    const verified = await supabase.auth.verifyOtp({ token_hash: tokenHash, type: 'magiclink' });
    assert.equal(verified.error, null);
    assert.equal(verified.data.user.email, 'dana@example.com');
    assert.ok(storage.items.has('tessary.auth'));

    const { data: { session } } = await supabase.auth.getSession();
    assert.equal(session.access_token, verified.data.session.access_token);

    const refreshed = await supabase.auth.refreshSession();
    assert.equal(refreshed.error, null);
    assert.notEqual(refreshed.data.session.refresh_token, session.refresh_token);

    const user = await supabase.auth.getUser();
    assert.equal(user.error, null);
    assert.equal(user.data.user.email, 'dana@example.com');

    const token = refreshed.data.session.access_token;
    const [head, payload, signature] = token.split('.');
    const tampered = `${head}.${payload.slice(0, -2)}${payload.slice(-2) === 'AA' ? 'BB' : 'AA'}.${signature}`;
    const refused = await supabase.auth.getUser(tampered);
    assert.equal(refused.error.status, 403);
    assert.equal(refused.error.code, 'bad_jwt');

    const signedOut = await supabase.auth.signOut();
    assert.equal(signedOut.error, null);
    assert.equal((await supabase.auth.getSession()).data.session, null);
    assert.equal((await fetch(`${origin}/auth/v1/user`, { headers: { Authorization: `Bearer ${token}` } })).status, 403);

    const reused = await supabase.auth.verifyOtp({ token_hash: tokenHash, type: 'magiclink' });
    assert.equal(reused.error.code, 'otp_expired');
    assert.equal(reused.error.status, 403);
  } finally {
    child.kill('SIGTERM');
    rmSync(data, { recursive: true, force: true });
  }
});
