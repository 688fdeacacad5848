#pragma once

// A reader for ".dds" images (uncompressed, DXT1, DXT3, DXT5) behind QImageReader, recognised
// by the file's magic bytes.
namespace DdsImagePlugin {
// Makes the reader known to QImageReader; call once after the application object exists.
void registerReader();
}
