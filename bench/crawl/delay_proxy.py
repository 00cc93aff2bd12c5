#!/usr/bin/env python3
"""A TCP relay on 127.0.0.1 that makes a loopback server look far away.

    delay_proxy.py --listen PORT --to PORT [--delay-ms 30]

Every byte is passed on --delay-ms after it arrived, in each direction and
on each connection separately, as a network path with that one-way latency
would (bandwidth is not limited). A new connection first waits one round
trip, as a TCP handshake would. The crawl benchmark puts it in front of its
nginx to show whether a copier's connections, keep-alive and dispatching
hide latency. Runs until killed; prints "ready" once it listens.
"""
import argparse
import asyncio
import sys


async def pipe(reader, writer, delay, first_extra=0.0):
    """Copies reader to writer, each chunk delay seconds after it came."""
    loop = asyncio.get_running_loop()
    due = asyncio.Queue()

    async def send():
        while True:
            when, chunk = await due.get()
            wait = when - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if chunk is None:
                break
            writer.write(chunk)
            await writer.drain()
        try:
            if writer.can_write_eof():
                writer.write_eof()
        except OSError:
            pass

    sender = asyncio.ensure_future(send())
    extra = first_extra
    try:
        while True:
            chunk = await reader.read(65536)
            await due.put((loop.time() + delay + extra, chunk or None))
            extra = 0.0
            if not chunk:
                break
        await sender
    except (ConnectionError, OSError):
        sender.cancel()


async def relay(client_reader, client_writer, target_port, delay):
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    except OSError:
        client_writer.close()
        return
    try:
        # The client's first bytes wait for the handshake's round trip too.
        await asyncio.gather(
            pipe(client_reader, server_writer, delay, first_extra=2 * delay),
            pipe(server_reader, client_writer, delay))
    finally:
        for w in (client_writer, server_writer):
            try:
                w.close()
            except OSError:
                pass


async def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--listen", type=int, required=True)
    ap.add_argument("--to", type=int, required=True)
    ap.add_argument("--delay-ms", type=float, default=30.0)
    a = ap.parse_args()
    delay = a.delay_ms / 1000.0
    server = await asyncio.start_server(
        lambda r, w: relay(r, w, a.to, delay), "127.0.0.1", a.listen, backlog=256)
    print("ready", flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
