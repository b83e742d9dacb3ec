#!/usr/bin/python3
"""An independent Modbus server (pymodbus 3.0) for the interop tests.

usage: pymodbus_server.py DEVICE|tcp ADDRESS [START=V1,V2,... ...]

Serves 1024 holding registers (register numbers as sent on the wire, zero_mode) at bus
ADDRESS on the serial DEVICE (Modbus RTU, 9600 8N1), or with "tcp" at unit id ADDRESS on a free
TCP port of 127.0.0.1 (Modbus TCP), with the given registers preset (decimal or 0x..).
Prints "ready" once the device is open, or "ready PORT" once the port listens.
"""
import asyncio
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server import StartAsyncSerialServer
from pymodbus.server.async_io import ModbusTcpServer
from pymodbus.transaction import ModbusRtuFramer, ModbusSocketFramer


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    device, address = sys.argv[1], int(sys.argv[2], 0)
    regs = [0] * 1024
    for preset in sys.argv[3:]:
        start, values = preset.split("=", 1)
        start = int(start, 0)
        for i, v in enumerate(values.split(",")):
            regs[start + i] = int(v, 0)
    slave = ModbusSlaveContext(hr=ModbusSequentialDataBlock(0, regs), zero_mode=True)
    context = ModbusServerContext(slaves={address: slave}, single=False)

    async def serve_tcp():
        server = ModbusTcpServer(context, ModbusSocketFramer, address=("127.0.0.1", 0), ignore_missing_slaves=True)
        task = asyncio.create_task(server.serve_forever())
        await server.serving
        print("ready", server.server.sockets[0].getsockname()[1], flush=True)
        await task

    async def serve():
        server = await StartAsyncSerialServer(context=context, framer=ModbusRtuFramer, port=device,
                                              baudrate=9600, bytesize=8, parity="N", stopbits=1,
                                              ignore_missing_slaves=True, defer_start=True)
        await server.start()
        print("ready", flush=True)
        await server.serve_forever()

    asyncio.run(serve_tcp() if device == "tcp" else serve())


if __name__ == "__main__":
    main()
