#!/usr/bin/python3
"""A TCP relay on loopback that holds every byte back, both ways, as a slow broker or link does.

Usage: slow_proxy.py TARGET_PORT DELAY_MS
Listens on 127.0.0.1 on a free port and prints that port as the first line on stdout. Each
connection to it is relayed to 127.0.0.1:TARGET_PORT (connected at once); every piece read from
either side is written to the other DELAY_MS after it arrived, in order. A side that closes is
closed on the other side after the same delay.
"""

import asyncio
import sys


async def relay(reader, writer, delay):
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def send():
        try:
            while True:
                due, data = await queue.get()
                if due > loop.time():
                    await asyncio.sleep(due - loop.time())  # the relay's delay itself
                if not data:
                    break
                writer.write(data)
                await writer.drain()
        except (ConnectionError, OSError):
            pass
        writer.close()

    sender = asyncio.ensure_future(send())
    try:
        while True:
            data = await reader.read(65536)
            await queue.put((loop.time() + delay, data))
            if not data:
                break
    except (ConnectionError, OSError):
        await queue.put((loop.time() + delay, b""))
    await sender


async def main():
    target = int(sys.argv[1])
    delay = int(sys.argv[2]) / 1000.0

    async def accept(client_reader, client_writer):
        try:
            broker_reader, broker_writer = await asyncio.open_connection("127.0.0.1", target)
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(relay(client_reader, broker_writer, delay),
                             relay(broker_reader, client_writer, delay))

    server = await asyncio.start_server(accept, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
