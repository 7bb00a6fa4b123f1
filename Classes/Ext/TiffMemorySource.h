#pragma once

#include <tiffio.h>

namespace Kestro {
namespace Ext {

// The memory block that the TIFF reader of ImageExt reads through: the library's file model
// over data, length and a current position.
struct TiffMemorySource {
  const unsigned char* data;
  toff_t length;
  toff_t offset;
};

// Copies count bytes from the position on and advances it; 0 bytes when the read would pass the
// end.
tmsize_t tiffMemoryRead(thandle_t handle, void* out, tmsize_t count);
// From the start: the offset when it lies below the length; from the current position: position
// + offset when that lies below the length; from the end: length + offset (the offset taken as
// signed) when that lies within the block (0 to length). A refused seek gives -1 and leaves the
// position.
toff_t tiffMemorySeek(thandle_t handle, toff_t offset, int whence);

}  // namespace Ext
}  // namespace Kestro
