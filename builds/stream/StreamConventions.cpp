/*
 * Pins one stream to the shared version, byte order and float precision.
 */
#include "builds/stream/StreamConventions.h"

namespace StreamConventions {

void apply(QDataStream& stream)
{
    stream.setVersion(version);
    stream.setByteOrder(byteOrder);
    stream.setFloatingPointPrecision(floatPrecision);
}

}
