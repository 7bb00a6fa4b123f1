/*
 * Decodes PNG, JPEG, TIFF and raw pixels into one malloc'ed buffer of 8-bit RGB or RGBA rows from
 * the top, and writes that buffer out as PNG or JPEG. Loading runs from the file functions through
 * initWithImageData, which picks a decoder by the given format or the first bytes. Each load
 * starts by clearing the old picture, and a failed one leaves the object empty. The PNG and JPEG
 * libraries report errors by longjmp, so what must survive a jump is kept in job records that the
 * calling function cleans up.
 */
#include "Classes/Ext/ImageExt.h"
#include "Classes/Ext/TiffMemorySource.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"

namespace Kestro {
namespace Ext {

namespace {

// A progressive JPEG may carry any number of scans; more than this is refused.
constexpr int kMaxJpegScans = 500;

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

ImageExt::ImageExt() = default;

// The buffer is released with std::free, so whatever is stored in m_pData must come from malloc or
// calloc, never from new.
ImageExt::~ImageExt() { std::free(m_pData); }

// The alpha flag alone decides between 4 and 3 bytes a pixel; m_nBitsPerComponent plays no part. A
// 10 x 10 picture has 400 bytes with alpha and 300 without.
size_t ImageExt::getDataLen() const {
  if (!m_pData) return 0;
  return static_cast<size_t>(m_nWidth) * m_nHeight * (m_bHasAlpha ? 4 : 3);
}

void ImageExt::clear() {
  std::free(m_pData);
  m_pData = nullptr;
  m_nWidth = 0;
  m_nHeight = 0;
  m_nBitsPerComponent = 0;
  m_bHasAlpha = false;
  m_bPreMulti = false;
}

// Makes a zero-filled buffer and resets the picture's fields to match it. The old buffer is freed
// only once the new one exists, so a refusal changes nothing. m_bPreMulti ends up false; a decoder
// that delivers premultiplied colours sets it afterwards.
bool ImageExt::allocate(unsigned long width, unsigned long height, bool alpha) {
  if (width == 0 || height == 0 || width > static_cast<unsigned long>(kMaxSide) ||
      height > static_cast<unsigned long>(kMaxSide) ||
      static_cast<uint64_t>(width) * height > engine::Image::kMaxPixels) {
    engine::log("ImageExt: picture of %lu x %lu pixels refused (at most %d per side and %llu "
                "pixels)",
                width, height, kMaxSide,
                static_cast<unsigned long long>(engine::Image::kMaxPixels));
    return false;
  }
  const size_t bytes = static_cast<size_t>(width) * height * (alpha ? 4 : 3);
  unsigned char* data = static_cast<unsigned char*>(std::calloc(bytes, 1));
  if (!data) {
    engine::log("ImageExt: no memory for a picture of %lu x %lu pixels", width, height);
    return false;
  }
  std::free(m_pData);
  m_pData = data;
  // The narrowing loses nothing, because both sides were checked against kMaxSide above.
  m_nWidth = static_cast<unsigned short>(width);
  m_nHeight = static_cast<unsigned short>(height);
  m_nBitsPerComponent = 8;
  m_bHasAlpha = alpha;
  m_bPreMulti = false;
  return true;
}

// Takes ownership of the buffer without copying or checking it: it must be malloc'ed, hold width x
// height x 4 bytes in R, G, B, A order with premultiplied colours, and have sides that fit an
// unsigned short. It must not be the picture's own current buffer, which clear frees first.
void ImageExt::adoptTextBitmap(unsigned char* pixels, int width, int height) {
  clear();
  m_pData = pixels;
  m_nWidth = static_cast<unsigned short>(width);
  m_nHeight = static_cast<unsigned short>(height);
  m_nBitsPerComponent = 8;
  m_bHasAlpha = true;
  m_bPreMulti = true;
}

// Turns A, R, G, B into R, G, B, A in place, undoing the reordering of the text-bitmap callback:
// 255, 10, 20, 30 becomes 10, 20, 30, 255. It works byte by byte, so the machine's byte order does
// not matter. The count is in pixels, not bytes.
void swapAlphaChannelExt(unsigned int* pixels, unsigned int count) {
  if (!pixels) return;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(pixels);
  for (unsigned int i = 0; i < count; ++i, bytes += 4) {
    const unsigned char a = bytes[0];
    bytes[0] = bytes[1];
    bytes[1] = bytes[2];
    bytes[2] = bytes[3];
    bytes[3] = a;
  }
}

// ---------------------------------------------------------------------------------------------
// Files and recognition

bool ImageExt::initWithImageFile(const char* path, EImageFormat format) {
  clear();
  if (!path || !*path) {
    engine::log("ImageExt: no picture file named");
    return false;
  }
  // Only this step uses the shared FileUtils object; the function called next works on the
  // resolved path alone.
  const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(path);
  return initWithImageFileThreadSafe(fullPath.c_str(), format);
}

bool ImageExt::initWithImageFileThreadSafe(const char* fullPath, EImageFormat format) {
  clear();
  if (!fullPath || !*fullPath) {
    engine::log("ImageExt: no picture file named");
    return false;
  }
  // The path is opened as it is; no search path is consulted.
  std::vector<unsigned char> data;
  FILE* file = std::fopen(fullPath, "rb");
  if (file) {
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
      data.insert(data.end(), chunk, chunk + n);
    }
    // After a read error the part already read is dropped, so a cut-off file is not passed to a
    // decoder.
    if (std::ferror(file)) data.clear();
    std::fclose(file);
  }
  // A missing, unreadable or empty file ends here alike. The upper bound keeps the cast to long
  // below from overflowing.
  if (data.empty() || data.size() > static_cast<size_t>(LONG_MAX)) {
    engine::log("ImageExt: cannot read picture file %s", fullPath);
    return false;
  }
  // The two zeros are the sides that raw data would need, so kFmtRawData is refused when it is
  // asked for through a file.
  return initWithImageData(data.data(), static_cast<long>(data.size()), format, 0, 0, 8);
}

bool ImageExt::initWithImageData(const void* data, long dataLen, EImageFormat format, int width,
                                 int height, int bitsPerComponent) {
  clear();
  if (!data || dataLen <= 0) return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  const size_t length = static_cast<size_t>(dataLen);
  // A named format goes straight to its decoder, without a try at the others if that one fails.
  // Other format values fall through to recognition by content.
  switch (format) {
    case kFmtJpg: return _initWithJpgData(bytes, length);
    case kFmtPng: return _initWithPngData(bytes, length);
    case kFmtTiff: return _initWithTiffData(bytes, length);
    case kFmtWebp:
      engine::log("ImageExt: WebP pictures are not supported");
      return false;
    case kFmtRawData: return _initWithRawData(bytes, length, width, height, bitsPerComponent);
    default: break;
  }
  // Recognised by the first bytes.
  if (length > 8 && bytes[0] == 0x89) {
    // Data that begin with 0x89 but lack the full signature match no other format and end as
    // unknown.
    if (std::memcmp(bytes, kPngSignature, 8) == 0) return _initWithPngData(bytes, length);
  } else if (length >= 3) {
    // Only the TIFF byte-order mark, II or MM, is looked at; whether a valid header follows is
    // left to the library.
    if ((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M')) {
      return _initWithTiffData(bytes, length);
    }
    if (bytes[0] == 0xFF && bytes[1] == 0xD8) return _initWithJpgData(bytes, length);
  }
  engine::log("ImageExt: picture data of unknown format (%zu bytes)", length);
  return false;
}

bool ImageExt::_initWithRawData(const unsigned char* data, size_t length, int width, int height,
                                int bitsPerComponent) {
  if (width <= 0 || height <= 0) return false;
  // Runs before the byte count is computed, so that the multiplication below works on sides
  // already within the limits.
  if (!allocate(static_cast<unsigned long>(width), static_cast<unsigned long>(height), true)) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  // Longer data are accepted and the surplus is ignored; shorter data would make the memcpy read
  // past their end. 100 x 50 pixels need 20000 bytes.
  if (length < bytes) {
    engine::log("ImageExt: raw data of %zu bytes are shorter than %d x %d pixels", length, width,
                height);
    clear();
    return false;
  }
  std::memcpy(m_pData, data, bytes);
  // Stored as the caller gave it, while the buffer keeps 4 bytes a pixel whatever the value.
  m_nBitsPerComponent = bitsPerComponent;
  m_bHasAlpha = true;
  m_bPreMulti = false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// PNG

namespace {

// Reading position in a PNG held in memory. The offset never exceeds the length, which keeps the
// subtraction in pngReaderCallback from wrapping.
struct PngSource {
  const unsigned char* data;
  size_t length;
  size_t offset;
};

void pngReaderCallback(png_structp png, png_bytep out, png_size_t count) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->length - source->offset) {
    // png_error does not return: it ends in pngError, which jumps back to the setjmp in readPng. A
    // short read is therefore a failed load, not a partly filled buffer.
    png_error(png, "pngReaderCallback failed");
    return;
  }
  std::memcpy(out, source->data + source->offset, count);
  source->offset += count;
}

// libpng requires that an error handler does not return, hence the jump. It lands at the latest
// setjmp on this png structure, in readPng or writePng.
void pngError(png_structp png, png_const_charp message) {
  engine::log("ImageExt: PNG error: %s", message);
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

// What the setjmp-guarded parts touch lives in these records, outside their stack frames.
struct ImageExtCodecs {
  struct PngRead {
    ImageExt* image;
    PngSource source;
    png_structp png;
    png_infop info;
    // Row starts inside the picture's buffer. The vector belongs to the job and not to readPng, so
    // it is still destroyed properly after a jump out of the decoder.
    std::vector<png_bytep> rows;
  };

  // Asks libpng to convert the usual layouts to 8-bit RGB or RGBA, reads the rows straight into
  // the picture and premultiplies the colours if there is alpha. On false the picture may be half
  // filled; _initWithPngData clears it.
  static bool readPng(PngRead* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    // Makes libpng refuse oversized pictures while it reads the header, before memory is reserved
    // for pixels.
    png_set_user_limits(job->png, ImageExt::kMaxSide, ImageExt::kMaxSide);
    png_set_read_fn(job->png, &job->source, pngReaderCallback);
    png_read_info(job->png, job->info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(job->png, job->info, &width, &height, &bitDepth, &colorType, nullptr, nullptr,
                 nullptr);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(job->png);
    // Transparency given by a tRNS chunk becomes a real alpha channel, so a palette picture with
    // it arrives with 4 channels and one without it with 3.
    if (png_get_valid(job->png, job->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(job->png);
    if (bitDepth == 16) png_set_strip_16(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
      png_set_gray_to_rgb(job->png);
    }
    // Has to be requested before png_read_update_info, so that png_read_image can run the passes
    // of an interlaced picture.
    png_set_interlace_handling(job->png);
    // From here on the row size and bit depth describe the converted output instead of the file's
    // own layout.
    png_read_update_info(job->png, job->info);

    const size_t rowBytes = png_get_rowbytes(job->png, job->info);
    // A row of 400 bytes at width 100 gives 4 channels. The check below also multiplies back, so a
    // row size that is no whole multiple of the width is refused.
    const int channels = static_cast<int>(rowBytes / width);
    if (png_get_bit_depth(job->png, job->info) != 8 || (channels != 3 && channels != 4) ||
        rowBytes != static_cast<size_t>(width) * channels) {
      engine::log("ImageExt: PNG layout not supported");
      return false;
    }
    ImageExt* image = job->image;
    if (!image->allocate(width, height, channels == 4)) return false;
    job->rows.resize(height);
    for (png_uint_32 r = 0; r < height; ++r) job->rows[r] = image->m_pData + r * rowBytes;
    png_read_image(job->png, job->rows.data());
    // Reads the chunks after the pixels too, so an error there also fails the load.
    png_read_end(job->png, nullptr);
    if (channels == 4) {
      // Colour premultiplied by alpha: c * (a + 1) / 256.
      unsigned char* p = image->m_pData;
      const size_t pixels = static_cast<size_t>(width) * height;
      for (size_t i = 0; i < pixels; ++i, p += 4) {
        // With a + 1 as factor, full alpha keeps the colour (255 * 256 >> 8 = 255) and alpha 0
        // gives 0. In between, 200 at alpha 128 becomes 200 * 129 >> 8 = 100.
        const unsigned int a = p[3] + 1u;
        p[0] = static_cast<unsigned char>((p[0] * a) >> 8);
        p[1] = static_cast<unsigned char>((p[1] * a) >> 8);
        p[2] = static_cast<unsigned char>((p[2] * a) >> 8);
      }
      image->m_bPreMulti = true;
    }
    return true;
  }

  struct PngWrite {
    ImageExt* image;
    FILE* file;
    png_structp png;
    png_infop info;
    bool toRGB;
    // Holds the pixels without their alpha bytes; filled only when a picture with alpha is saved
    // as RGB.
    std::vector<unsigned char> copy;
    std::vector<png_bytep> rows;
  };

  // Writes the picture row by row as 8-bit RGB or RGBA. A libpng error, a failed write included,
  // returns to the setjmp and gives false; the file and the png structures remain for
  // _saveImageToPNG to release.
  static bool writePng(PngWrite* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    ImageExt* image = job->image;
    const int width = image->m_nWidth;
    const int height = image->m_nHeight;
    const bool withAlpha = image->m_bHasAlpha && !job->toRGB;
    png_init_io(job->png, job->file);
    png_set_IHDR(job->png, job->info, width, height, 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(job->png, job->info);
    job->rows.resize(height);
    if (image->m_bHasAlpha && job->toRGB) {
      const size_t pixels = static_cast<size_t>(width) * height;
      job->copy.resize(pixels * 3);
      for (size_t i = 0; i < pixels; ++i) {
        // Copies three of every four bytes: pixel 2 moves from offset 8 to offset 6.
        std::memcpy(&job->copy[i * 3], image->m_pData + i * 4, 3);
      }
      for (int r = 0; r < height; ++r) {
        job->rows[r] = &job->copy[static_cast<size_t>(r) * width * 3];
      }
    } else {
      const size_t rowBytes = static_cast<size_t>(width) * (image->m_bHasAlpha ? 4 : 3);
      for (int r = 0; r < height; ++r) job->rows[r] = image->m_pData + r * rowBytes;
    }
    png_write_image(job->png, job->rows.data());
    png_write_end(job->png, job->info);
    return true;
  }
};

bool ImageExt::_initWithPngData(const unsigned char* data, size_t length) {
  clear();
  // The length is tested first because png_sig_cmp reads 8 bytes.
  if (length < 8 || png_sig_cmp(data, 0, 8) != 0) {
    engine::log("ImageExt: data are not a PNG picture");
    return false;
  }
  ImageExtCodecs::PngRead job{this, {data, length, 0}, nullptr, nullptr, {}};
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!job.png) return false;
  job.info = png_create_info_struct(job.png);
  bool ok = job.info && ImageExtCodecs::readPng(&job);
  // Runs on success and failure alike. The info pointer is passed only if it was created.
  png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
  if (!ok) clear();
  return ok;
}

bool ImageExt::_saveImageToPNG(const char* path, bool toRGB) {
  // Opening empties an existing file, so after a failed save its earlier content is gone.
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    engine::log("ImageExt: cannot create %s", path);
    return false;
  }
  ImageExtCodecs::PngWrite job{this, file, nullptr, nullptr, toRGB, {}, {}};
  job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  bool ok = false;
  if (job.png) {
    job.info = png_create_info_struct(job.png);
    ok = job.info && ImageExtCodecs::writePng(&job);
    png_destroy_write_struct(&job.png, job.info ? &job.info : nullptr);
  }
  // Buffered bytes may reach the disk only at this point, so a failing close counts as a failed
  // save.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) engine::log("ImageExt: PNG file %s could not be written", path);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// JPEG

namespace {

// base must stay the first member: libjpeg hands back a pointer to it, and the handlers cast that
// pointer to the whole record to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr base;
  jmp_buf jump;
};

// Replaces the library's default handler, which would end the process. It must not return, so it
// logs the message and jumps to the setjmp armed last.
void jpegErrorExit(j_common_ptr cinfo) {
  JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  engine::log("ImageExt: JPEG error: %s", text);
  longjmp(error->jump, 1);
}

// Negative levels are warnings about damaged data; they are counted but neither logged nor treated
// as a failure. Trace messages are dropped.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) cinfo->err->num_warnings++;
}

// Called by the library while it works. It limits the time that a small file with a huge number of
// scans could take, ending the decoding by the same jump as an error.
void jpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) {
    engine::log("ImageExt: JPEG picture with more than %d scans refused", kMaxJpegScans);
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
  }
}

struct JpegRead {
  ImageExt* image;
  jpeg_decompress_struct cinfo;
  JpegError error;
  jpeg_progress_mgr progress;
  // Bytes of the rows decoded so far; logged when the load fails.
  size_t copied;
};

struct JpegWrite {
  ImageExt* image;
  jpeg_compress_struct cinfo;
  JpegError error;
  FILE* file;
  // One row packed as RGB. It lives in the job so that deleting the job frees it even after a jump
  // out of writeJpeg.
  std::vector<unsigned char> row;
};

}  // namespace

// Kept out of line so that nothing of the caller's frame is live across the longjmp.
static bool readJpeg(JpegRead* job, const unsigned char* data, size_t length,
                     unsigned char** outPixels, unsigned long* outWidth,
                     unsigned long* outHeight) {
  // Arms the jump anew, replacing the caller's target: errors from here on return to this
  // function, which then reports false as usual.
  if (setjmp(job->error.jump)) return false;
  jpeg_mem_src(&job->cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(length));
  jpeg_read_header(&job->cinfo, TRUE);
  const J_COLOR_SPACE space = job->cinfo.jpeg_color_space;
  // CMYK and YCCK pictures end here. Grey ones pass and are widened to three equal channels by the
  // RGB output asked for below.
  if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB) {
    engine::log("ImageExt: JPEG colour space %d is not supported", static_cast<int>(space));
    return false;
  }
  job->cinfo.out_color_space = JCS_RGB;
  // Gives the output size before decompression starts, so the limits can be checked before the
  // buffer is allocated.
  jpeg_calc_output_dimensions(&job->cinfo);
  const unsigned long width = job->cinfo.output_width;
  const unsigned long height = job->cinfo.output_height;
  if (job->cinfo.output_components != 3) return false;
  if (width == 0 || height == 0 || width > static_cast<unsigned long>(ImageExt::kMaxSide) ||
      height > static_cast<unsigned long>(ImageExt::kMaxSide) ||
      static_cast<uint64_t>(width) * height > engine::Image::kMaxPixels) {
    engine::log("ImageExt: JPEG picture of %lu x %lu pixels refused", width, height);
    return false;
  }
  *outPixels = static_cast<unsigned char*>(std::malloc(width * height * 3));
  // The caller already holds the pointer through outPixels, so it can free the buffer when an
  // error jump cuts the decoding short.
  if (!*outPixels) return false;
  *outWidth = width;
  *outHeight = height;
  jpeg_start_decompress(&job->cinfo);
  const size_t rowBytes = width * 3;
  while (job->cinfo.output_scanline < job->cinfo.output_height) {
    JSAMPROW row = *outPixels + job->cinfo.output_scanline * rowBytes;
    if (jpeg_read_scanlines(&job->cinfo, &row, 1) != 1) break;
    job->copied += rowBytes;
  }
  // jpeg_finish_decompress reports an error if rows are outstanding, so an incomplete picture
  // leaves before it.
  if (job->cinfo.output_scanline < job->cinfo.output_height) return false;
  jpeg_finish_decompress(&job->cinfo);
  return true;
}

bool ImageExt::_initWithJpgData(const unsigned char* data, size_t length) {
  clear();
  // The parentheses zero the record. If jpeg_create_decompress fails early,
  // jpeg_destroy_decompress then finds null pointers and has nothing to release.
  JpegRead* job = new JpegRead();
  job->image = this;
  job->copied = 0;
  // The error manager must be in place before jpeg_create_decompress, which can already report
  // errors through it.
  job->cinfo.err = jpeg_std_error(&job->error.base);
  job->error.base.error_exit = jpegErrorExit;
  job->error.base.emit_message = jpegEmitMessage;
  unsigned char* pixels = nullptr;
  unsigned long width = 0, height = 0;
  bool ok = false;
  // Covers errors in jpeg_create_decompress only; readJpeg sets its own target as its first step.
  if (setjmp(job->error.jump) == 0) {
    jpeg_create_decompress(&job->cinfo);
    // Set after the create call, because that call zeroes most of the structure and would wipe the
    // progress pointer.
    job->progress.progress_monitor = jpegProgress;
    job->cinfo.progress = &job->progress;
    ok = readJpeg(job, data, length, &pixels, &width, &height);
  }
  if (!ok) engine::log("%d", static_cast<int>(job->copied));
  // Every path, the error ones included, ends the decoder's state here.
  jpeg_destroy_decompress(&job->cinfo);
  delete job;
  if (!ok) {
    std::free(pixels);
    return false;
  }
  // The malloc'ed buffer is adopted without going through allocate; readJpeg has already applied
  // the same size limits, so the casts below fit.
  m_pData = pixels;
  m_nWidth = static_cast<unsigned short>(width);
  m_nHeight = static_cast<unsigned short>(height);
  m_nBitsPerComponent = 8;
  m_bHasAlpha = false;
  m_bPreMulti = false;
  return true;
}

static bool writeJpeg(JpegWrite* job) {
  if (setjmp(job->error.jump)) return false;
  ImageExt* image = job->image;
  jpeg_stdio_dest(&job->cinfo, job->file);
  job->cinfo.image_width = image->getWidth();
  job->cinfo.image_height = image->getHeight();
  job->cinfo.input_components = 3;
  job->cinfo.in_color_space = JCS_RGB;
  // Chooses its settings from in_color_space, so that field must be set before this call.
  jpeg_set_defaults(&job->cinfo);
  jpeg_start_compress(&job->cinfo, TRUE);
  const size_t width = image->getWidth();
  const int step = image->hasAlpha() ? 4 : 3;
  job->row.resize(width * 3);
  while (job->cinfo.next_scanline < job->cinfo.image_height) {
    const unsigned char* in = image->getData() + job->cinfo.next_scanline * width * step;
    // Packs the row to 3 bytes a pixel; with a step of 4 the alpha byte is skipped, since JPEG
    // output here has no alpha.
    for (size_t c = 0; c < width; ++c) std::memcpy(&job->row[c * 3], in + c * step, 3);
    JSAMPROW row = job->row.data();
    jpeg_write_scanlines(&job->cinfo, &row, 1);
  }
  jpeg_finish_compress(&job->cinfo);
  return true;
}

bool ImageExt::_saveImageToJPG(const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    engine::log("ImageExt: cannot create %s", path);
    return false;
  }
  JpegWrite* job = new JpegWrite();
  job->image = this;
  job->file = file;
  job->cinfo.err = jpeg_std_error(&job->error.base);
  job->error.base.error_exit = jpegErrorExit;
  job->error.base.emit_message = jpegEmitMessage;
  bool ok = false;
  if (setjmp(job->error.jump) == 0) {
    jpeg_create_compress(&job->cinfo);
    ok = writeJpeg(job);
  }
  // Must come before the delete, which frees the structure itself, and is reached whether or not
  // writing succeeded.
  jpeg_destroy_compress(&job->cinfo);
  delete job;
  if (std::fclose(file) != 0) ok = false;
  if (!ok) engine::log("ImageExt: JPEG file %s could not be written", path);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// TIFF

tmsize_t tiffMemoryRead(thandle_t handle, void* out, tmsize_t count) {
  TiffMemorySource* source = static_cast<TiffMemorySource*>(handle);
  // A request is served whole or not at all: with 100 bytes and offset 96, asking for 8 gives 0
  // and the offset stays at 96. The offset is compared first so that the subtraction cannot wrap.
  if (count <= 0 || source->offset > source->length ||
      static_cast<toff_t>(count) > source->length - source->offset) {
    return 0;
  }
  std::memcpy(out, source->data + source->offset, static_cast<size_t>(count));
  source->offset += static_cast<toff_t>(count);
  return count;
}

toff_t tiffMemorySeek(thandle_t handle, toff_t offset, int whence) {
  TiffMemorySource* source = static_cast<TiffMemorySource*>(handle);
  const toff_t refused = static_cast<toff_t>(-1);
  switch (whence) {
    case SEEK_SET:
      // The end itself is refused here, unlike in SEEK_END: with 100 bytes, 99 is the last
      // position accepted.
      if (offset >= source->length) return refused;
      source->offset = offset;
      return source->offset;
    case SEEK_CUR:
      // The step is unsigned, so only forward moves work; a negative one arrives as a huge number
      // and is refused. From offset 40 of 100 bytes, the largest step is 59.
      if (source->offset >= source->length || offset >= source->length - source->offset) {
        return refused;
      }
      source->offset += offset;
      return source->offset;
    case SEEK_END: {
      // The offset counts back from the end (zero or negative, passed as an unsigned value).
      const int64_t target = static_cast<int64_t>(source->length) + static_cast<int64_t>(offset);
      // An offset of -8 with 100 bytes leads to 92 and 0 leads to 100, the end itself. Targets
      // before the start or past the end are refused.
      if (target < 0 || static_cast<toff_t>(target) > source->length) return refused;
      source->offset = static_cast<toff_t>(target);
      return source->offset;
    }
    default: return refused;
  }
}

namespace {

tmsize_t tiffWriteProc(thandle_t, void*, tmsize_t) { return 0; }

// Nothing to release: the source record and the data belong to the caller.
int tiffCloseProc(thandle_t) { return 0; }

toff_t tiffSizeProc(thandle_t handle) { return static_cast<TiffMemorySource*>(handle)->length; }

// Returning 0 says that mapping is not available, which makes the library fetch its data through
// tiffMemoryRead.
int tiffMapProc(thandle_t, void**, toff_t*) { return 0; }

void tiffUnmapProc(thandle_t, void*, toff_t) {}

// Returning 1 marks the message as handled, so the library does not pass it on to its global
// handler. Messages that do not fit the buffer are cut off.
int tiffError(TIFF*, void*, const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof(text), format, args);
  engine::log("ImageExt: TIFF error: %s: %s", module ? module : "", text);
  return 1;
}

int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

bool ImageExt::_initWithTiffData(const unsigned char* data, size_t length) {
  clear();
  // Lives on this stack frame while the library keeps a pointer to it, so the TIFF must be closed
  // before the function returns.
  TiffMemorySource source{data, static_cast<toff_t>(length), 0};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarning, nullptr);
  TIFF* tif = TIFFClientOpenExt("file.tif", "r", &source, tiffMemoryRead, tiffWriteProc,
                                tiffMemorySeek, tiffCloseProc, tiffSizeProc, tiffMapProc,
                                tiffUnmapProc, options);
  TIFFOpenOptionsFree(options);
  if (!tif) {
    engine::log("ImageExt: data are not a readable TIFF picture");
    return false;
  }
  // These values stand in for tags that the file lacks. Missing sides stay 0, and allocate then
  // refuses the picture.
  uint32_t width = 0, height = 0;
  uint16_t bitsPerSample = 1, samplesPerPixel = 1, planarConfig = PLANARCONFIG_CONTIG;
  uint16_t photometric = PHOTOMETRIC_MINISBLACK, extraCount = 0;
  uint16_t* extraTypes = nullptr;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planarConfig);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
  // The library premultiplies unassociated alpha everywhere but in 8-bit grey with alpha, which
  // it hands over straight; that case is premultiplied here, as the library rounds.
  const bool straightGreyAlpha =
      (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
      samplesPerPixel == 2 && bitsPerSample == 8 && extraCount >= 1 && extraTypes &&
      extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
  // RGBA is needed even for a picture without alpha, because the library's raster has 4 bytes for
  // each pixel.
  bool ok = allocate(width, height, true);
  if (ok) {
    // The library's raster is 32-bit words R, G, B, A from the low byte (the bytes R, G, B, A on
    // this little-endian machine), with alpha already premultiplied. A strip or tile that
    // cannot be read ends the read as a failure instead of leaving a hole in the picture.
    ok = TIFFReadRGBAImageOriented(tif, width, height, reinterpret_cast<uint32_t*>(m_pData),
                                   ORIENTATION_TOPLEFT, 1) != 0;
    if (ok) {
      if (straightGreyAlpha) {
        unsigned char* p = m_pData;
        const size_t pixels = static_cast<size_t>(width) * height;
        // Adding 127 before dividing by 255 rounds to the nearest value: 150 at alpha 100 is 15000
        // / 255 = 58.8 and becomes 59.
        for (size_t i = 0; i < pixels; ++i, p += 4) {
          for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>((p[k] * p[3] + 127) / 255);
        }
      }
      m_bPreMulti = true;
    } else {
      engine::log("ImageExt: the TIFF picture's pixels could not be read");
    }
  }
  TIFFClose(tif);
  if (!ok) clear();
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Saving

bool ImageExt::saveToFile(const char* path, bool toRGB) {
  // A path needs more than the four characters of an extension such as .png.
  if (!path || std::strlen(path) <= 4) return false;
  if (!m_pData || m_nWidth == 0 || m_nHeight == 0) {
    engine::log("ImageExt: an empty picture cannot be saved (%s)", path);
    return false;
  }
  std::string lower(path);
  // Lower case serves the comparison only; the file is created under the path as given.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find(".png") != std::string::npos) return _saveImageToPNG(path, toRGB);
  // toRGB is not passed on, because the JPEG writer drops alpha in any case.
  if (lower.find(".jpg") != std::string::npos) return _saveImageToJPG(path);
  return false;
}

}  // namespace Ext
}  // namespace Kestro
