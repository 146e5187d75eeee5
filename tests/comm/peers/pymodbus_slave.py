"""A Modbus RTU slave written by others: pymodbus serving holding registers on a serial port.

Usage: pymodbus_slave.py PORT SLAVE VALUE...
Serves VALUE... as holding registers 0, 1, ... of slave SLAVE at 115200 baud, 8N1, and prints
"ready" once the port is open. Runs until terminated.
"""

import asyncio
import sys

from pymodbus.datastore import (
    ModbusSequentialDataBlock,
    ModbusServerContext,
    ModbusSlaveContext,
)
from pymodbus.server.async_io import ModbusSerialServer
from pymodbus.transaction import ModbusRtuFramer


async def serve(port, slave, values):
    registers = ModbusSequentialDataBlock(0, values)
    # zero_mode: register address N is values[N], as on the wire.
    store = ModbusSlaveContext(hr=registers, zero_mode=True)
    context = ModbusServerContext(slaves={slave: store}, single=False)
    server = ModbusSerialServer(
        context, ModbusRtuFramer, port=port, baudrate=115200, bytesize=8, parity="N", stopbits=1
    )
    await server.start()
    if server.transport is None:
        sys.exit(f"cannot open {port}")
    print("ready", flush=True)
    await server.serve_forever()


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    asyncio.run(serve(sys.argv[1], int(sys.argv[2]), [int(v) for v in sys.argv[3:]]))


if __name__ == "__main__":
    main()
