// The kernel's TCP socket tables, as the link reads them to find who is connecting.
#include "fuzzcheck.h"

#include "server/engine/socketowner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first four bytes pick the two ports (127.0.0.1 both ends, as on the link); the
    // rest is the table.
    if (size < 4)
        return 0;
    const pw::server::TcpEnd serverEnd{QHostAddress(QHostAddress::LocalHost), quint16(data[0] << 8 | data[1])};
    const pw::server::TcpEnd clientEnd{QHostAddress(QHostAddress::LocalHost), quint16(data[2] << 8 | data[3])};
    const QByteArrayView table = fuzz::bytes(data + 4, size - 4);

    // An owner is only ever a number the table itself holds.
    if (const std::optional<uint> owner = pw::server::tcpSocketOwner(table, clientEnd, serverEnd)) {
        const QByteArray digits = QByteArray::number(*owner);
        FUZZ_CHECK(table.indexOf(digits) >= 0);
    }
    return 0;
}
