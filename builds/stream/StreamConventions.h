#pragma once
#include <QDataStream>

// Every stream file of the earlier builds is read and written with these settings. Qt 5.15's
// defaults happen to produce the same bytes for the types these files hold; they are pinned so
// that a later Qt cannot change the format under us.
namespace StreamConventions {
constexpr QDataStream::Version version = QDataStream::Qt_4_6;
constexpr QDataStream::ByteOrder byteOrder = QDataStream::BigEndian;
// A float field takes 8 bytes in these files.
constexpr QDataStream::FloatingPointPrecision floatPrecision = QDataStream::DoublePrecision;

void apply(QDataStream& stream);
}
