#include "engine/image/Image.h"

#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cctype>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace engine {

Image::Image() = default;
Image::~Image() = default;

Image* Image::create() {
  Image* image = new Image();
  image->autorelease();
  return image;
}

void Image::clear() { m_pixels = Pixels(); }

bool Image::isSizeAccepted(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) {
    engine::log("Image: picture of %llu x %llu pixels refused (empty)",
                static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
    return false;
  }
  // Both sides are bounded first, so width * height * 4 cannot overflow 64 bits below.
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
    engine::log("Image: picture of %llu x %llu pixels refused (larger than %u per side or %llu "
                "pixels)",
                static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                kMaxSide, static_cast<unsigned long long>(kMaxPixels));
    return false;
  }
  return true;
}

bool Image::Pixels::allocate(uint32_t w, uint32_t h, bool alpha) {
  if (!isSizeAccepted(w, h)) return false;
  const size_t bytes = static_cast<size_t>(w) * h * (alpha ? 4 : 3);
  data.assign(bytes, 0);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  hasAlpha = alpha;
  return true;
}

Image::Format Image::detectFormat(const unsigned char* data, size_t length) {
  if (!data) return Format::UNKNOWN;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (length >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::PNG;
  if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPEG;
  if (length >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42))) {
    return Format::TIFF;
  }
  // BigTIFF (version 43) is read by the same decoder.
  if (length >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 43 && data[3] == 0) ||
                      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 43))) {
    return Format::TIFF;
  }
  return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path) {
  clear();
  if (path.empty()) {
    engine::log("Image: no picture file named");
    return false;
  }
  FileUtils* files = FileUtils::getInstance();
  const std::string fullPath = files->fullPathForFilename(path);
  unsigned long size = 0;
  unsigned char* data = files->getFileData(fullPath, "rb", &size);
  if (!data || size == 0) {
    delete[] data;
    engine::log("Image: cannot read picture file %s", fullPath.c_str());
    return false;
  }
  const bool ok = initWithImageData(data, size, Format::UNKNOWN);
  delete[] data;
  if (!ok) engine::log("Image: cannot decode picture file %s", fullPath.c_str());
  return ok;
}

bool Image::initWithImageData(const unsigned char* data, size_t length, Format format) {
  clear();
  return decode(data, length, format, m_pixels);
}

bool Image::decode(const unsigned char* data, size_t length, Format format, Pixels& out) {
  out = Pixels();
  if (!data || length == 0) {
    engine::log("Image: no picture data");
    return false;
  }
  if (format == Format::UNKNOWN) format = detectFormat(data, length);
  bool ok = false;
  switch (format) {
    case Format::PNG: ok = decodePNG(data, length, out); break;
    case Format::JPEG: ok = decodeJPEG(data, length, out); break;
    case Format::TIFF: ok = decodeTIFF(data, length, out); break;
    case Format::UNKNOWN:
      engine::log("Image: unknown picture format (%zu bytes)", length);
      break;
  }
  if (!ok) {
    out = Pixels();
    return false;
  }
  out.fileType = format;
  return true;
}

bool Image::initWithPixels(Pixels&& pixels) {
  clear();
  const size_t expected = static_cast<size_t>(pixels.width) * pixels.height *
                          (pixels.hasAlpha ? 4 : 3);
  if (pixels.width <= 0 || pixels.height <= 0 || pixels.data.size() != expected) {
    engine::log("Image: pixel data do not match their size");
    return false;
  }
  m_pixels = std::move(pixels);
  return true;
}

bool Image::initWithRawData(const unsigned char* data, size_t length, int width, int height,
                            bool hasAlpha) {
  clear();
  if (!data || width <= 0 || height <= 0) {
    engine::log("Image: no raw picture data");
    return false;
  }
  Pixels pixels;
  if (!pixels.allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height), hasAlpha))
    return false;
  if (length < pixels.data.size()) {
    engine::log("Image: raw picture data too short (%zu bytes for %d x %d)", length, width, height);
    return false;
  }
  std::memcpy(pixels.data.data(), data, pixels.data.size());
  m_pixels = std::move(pixels);
  return true;
}

// ---------------------------------------------------------------------------------------------
// PNG

namespace {

struct PngSource {
  const unsigned char* data;
  size_t length;
  size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->length - source->offset) {
    png_error(png, "picture data ends early");
    return;
  }
  std::memcpy(out, source->data + source->offset, count);
  source->offset += count;
}

void pngError(png_structp png, png_const_charp message) {
  engine::log("Image: PNG error: %s", message);
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

// Everything the setjmp-guarded part touches lives here, outside its stack frame.
struct ImageDecoders {
  struct PngJob {
    Image::Pixels* pixels;
    PngSource source;
    png_structp png;
    png_infop info;
    std::vector<png_bytep> rows;
  };

  static bool readPng(PngJob* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_set_read_fn(job->png, &job->source, pngRead);
    png_read_info(job->png, job->info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(job->png, job->info, &width, &height, &bitDepth, &colorType, &interlace, nullptr,
                 nullptr);
    if (!Image::isSizeAccepted(width, height)) return false;

    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(job->png);
    if (png_get_valid(job->png, job->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(job->png);
    // 16-bit samples keep their high byte.
    if (bitDepth == 16) png_set_strip_16(job->png);
    if (bitDepth < 8) png_set_packing(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
      png_set_gray_to_rgb(job->png);
    }
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);

    const png_byte channels = png_get_channels(job->png, job->info);
    if (png_get_bit_depth(job->png, job->info) != 8 || (channels != 3 && channels != 4)) {
      engine::log("Image: PNG layout not supported (%d channels)", channels);
      return false;
    }
    if (!job->pixels->allocate(width, height, channels == 4)) return false;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    if (png_get_rowbytes(job->png, job->info) != rowBytes) {
      engine::log("Image: PNG row size mismatch");
      return false;
    }
    job->rows.resize(height);
    for (png_uint_32 r = 0; r < height; ++r) job->rows[r] = job->pixels->data.data() + r * rowBytes;
    png_read_image(job->png, job->rows.data());
    png_read_end(job->png, nullptr);
    return true;
  }
};

bool Image::decodePNG(const unsigned char* data, size_t length, Pixels& out) {
  if (length < 8 || png_sig_cmp(data, 0, 8) != 0) {
    engine::log("Image: data are not a PNG picture");
    return false;
  }
  ImageDecoders::PngJob job{&out, {data, length, 0}, nullptr, nullptr, {}};
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!job.png) return false;
  job.info = png_create_info_struct(job.png);
  if (!job.info) {
    png_destroy_read_struct(&job.png, nullptr, nullptr);
    return false;
  }
  const bool ok = ImageDecoders::readPng(&job);
  png_destroy_read_struct(&job.png, &job.info, nullptr);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// JPEG

namespace {

struct JpegError {
  jpeg_error_mgr base;
  jmp_buf jump;
  bool endedEarly;
};

void jpegErrorExit(j_common_ptr cinfo) {
  JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  engine::log("Image: JPEG error: %s", text);
  longjmp(error->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level) {
  JpegError* error = reinterpret_cast<JpegError*>(cinfo->err);
  if (level < 0) {
    // A warning about corrupt data; a picture whose data stop early is refused afterwards.
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) error->endedEarly = true;
    cinfo->err->num_warnings++;
  }
}

struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegError error;
  std::vector<unsigned char> row;
};

}  // namespace

static bool readJpeg(JpegJob* job, const unsigned char* data, size_t length,
                     std::vector<unsigned char>* pixels, int* outWidth, int* outHeight) {
  if (setjmp(job->error.jump)) return false;
  jpeg_create_decompress(&job->cinfo);
  jpeg_mem_src(&job->cinfo, data, static_cast<unsigned long>(length));
  jpeg_read_header(&job->cinfo, TRUE);
  if (!Image::isSizeAccepted(job->cinfo.image_width, job->cinfo.image_height)) return false;

  const J_COLOR_SPACE space = job->cinfo.jpeg_color_space;
  if (space == JCS_GRAYSCALE) {
    job->cinfo.out_color_space = JCS_GRAYSCALE;
  } else if (space == JCS_YCbCr || space == JCS_RGB) {
    job->cinfo.out_color_space = JCS_RGB;
  } else {
    engine::log("Image: JPEG colour space %d not supported", static_cast<int>(space));
    return false;
  }
  jpeg_start_decompress(&job->cinfo);
  const int components = job->cinfo.output_components;
  const JDIMENSION width = job->cinfo.output_width;
  const JDIMENSION height = job->cinfo.output_height;
  if ((components != 1 && components != 3) || !Image::isSizeAccepted(width, height)) return false;
  pixels->assign(static_cast<size_t>(width) * height * 3, 0);
  job->row.resize(static_cast<size_t>(width) * components);
  while (job->cinfo.output_scanline < height) {
    const JDIMENSION r = job->cinfo.output_scanline;
    JSAMPROW rowPointer = job->row.data();
    if (jpeg_read_scanlines(&job->cinfo, &rowPointer, 1) != 1) break;
    unsigned char* out = pixels->data() + static_cast<size_t>(r) * width * 3;
    if (components == 3) {
      std::memcpy(out, job->row.data(), static_cast<size_t>(width) * 3);
    } else {
      for (JDIMENSION c = 0; c < width; ++c) {
        out[c * 3] = out[c * 3 + 1] = out[c * 3 + 2] = job->row[c];
      }
    }
  }
  if (job->cinfo.output_scanline < height || job->error.endedEarly) {
    engine::log("Image: JPEG data end early");
    return false;
  }
  jpeg_finish_decompress(&job->cinfo);
  *outWidth = static_cast<int>(width);
  *outHeight = static_cast<int>(height);
  return true;
}

bool Image::decodeJPEG(const unsigned char* data, size_t length, Pixels& out) {
  JpegJob* job = new JpegJob();
  job->cinfo.err = jpeg_std_error(&job->error.base);
  job->error.base.error_exit = jpegErrorExit;
  job->error.base.emit_message = jpegEmitMessage;
  job->error.endedEarly = false;
  std::vector<unsigned char>* pixels = new std::vector<unsigned char>();
  int width = 0, height = 0;
  const bool ok = readJpeg(job, data, length, pixels, &width, &height);
  jpeg_destroy_decompress(&job->cinfo);
  delete job;
  if (ok) {
    out.data.swap(*pixels);
    out.width = width;
    out.height = height;
    out.hasAlpha = false;
  }
  delete pixels;
  return ok;
}

// ---------------------------------------------------------------------------------------------
// TIFF

namespace {

struct TiffSource {
  const unsigned char* data;
  toff_t length;
  toff_t offset;
};

tmsize_t tiffRead(thandle_t handle, void* out, tmsize_t count) {
  TiffSource* source = static_cast<TiffSource*>(handle);
  if (count <= 0 || source->offset >= source->length) return 0;
  toff_t available = source->length - source->offset;
  toff_t take = static_cast<toff_t>(count) < available ? static_cast<toff_t>(count) : available;
  std::memcpy(out, source->data + source->offset, static_cast<size_t>(take));
  source->offset += take;
  return static_cast<tmsize_t>(take);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
  TiffSource* source = static_cast<TiffSource*>(handle);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = source->offset;
  else if (whence == SEEK_END) base = source->length;
  const toff_t target = base + offset;
  // Seeking past the end is allowed by the file model; reads there return nothing.
  source->offset = target;
  return target;
}

int tiffClose(thandle_t) { return 0; }

toff_t tiffSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->length; }

int tiffMap(thandle_t, void**, toff_t*) { return 0; }

void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffError(TIFF*, void*, const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof(text), format, args);
  engine::log("Image: TIFF error: %s: %s", module ? module : "", text);
  return 1;
}

int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

bool Image::decodeTIFF(const unsigned char* data, size_t length, Pixels& pixels) {
  TiffSource source{data, static_cast<toff_t>(length), 0};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarning, nullptr);
  TIFF* tif = TIFFClientOpenExt("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose,
                                tiffSize, tiffMap, tiffUnmap, options);
  TIFFOpenOptionsFree(options);
  if (!tif) {
    engine::log("Image: data are not a readable TIFF picture");
    return false;
  }

  uint32_t width = 0, height = 0;
  uint16_t samples = 1, bits = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  uint16_t extraCount = 0, orientation = ORIENTATION_TOPLEFT;
  uint16_t* extraTypes = nullptr;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  const bool hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) != 0;
  if (!isSizeAccepted(width, height)) {
    TIFFClose(tif);
    return false;
  }

  bool ok = false;
  const bool grey = photometric == PHOTOMETRIC_MINISBLACK && (samples == 1 || samples == 2);
  const bool rgb = photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4);
  // Rows stored from the top, or from the bottom (turned over here); any other orientation goes
  // through the general reader, which turns it.
  const bool bottomUp = orientation == ORIENTATION_BOTLEFT;
  if (hasPhotometric && (bits == 8 || bits == 16) && planar == PLANARCONFIG_CONTIG &&
      !TIFFIsTiled(tif) && (grey || rgb) && (orientation == ORIENTATION_TOPLEFT || bottomUp)) {
    // Plain strips: samples are taken as stored (alpha not premultiplied); 16-bit samples keep
    // their high byte.
    const bool alpha = samples == 2 || samples == 4;
    const size_t bytesPerSample = bits / 8;
    if (pixels.allocate(width, height, alpha)) {
      const tmsize_t lineSize = TIFFScanlineSize(tif);
      if (lineSize >= static_cast<tmsize_t>(static_cast<size_t>(width) * samples * bytesPerSample)) {
        std::vector<unsigned char> line(static_cast<size_t>(lineSize));
        const int outChannels = alpha ? 4 : 3;
        ok = true;
        for (uint32_t r = 0; r < height && ok; ++r) {
          if (TIFFReadScanline(tif, line.data(), r, 0) < 0) {
            ok = false;
            break;
          }
          const uint32_t outRow = bottomUp ? height - 1 - r : r;
          unsigned char* out = pixels.data.data() + static_cast<size_t>(outRow) * width * outChannels;
          for (uint32_t c = 0; c < width; ++c) {
            unsigned char in[4];
            for (uint16_t k = 0; k < samples; ++k) {
              const size_t at = static_cast<size_t>(c) * samples + k;
              if (bits == 8) {
                in[k] = line[at];
              } else {
                // 16-bit scanlines come in the machine's byte order.
                uint16_t wide = 0;
                std::memcpy(&wide, line.data() + at * 2, 2);
                in[k] = static_cast<unsigned char>(wide >> 8);
              }
            }
            if (grey) {
              out[0] = out[1] = out[2] = in[0];
              if (alpha) out[3] = in[1];
            } else {
              out[0] = in[0];
              out[1] = in[1];
              out[2] = in[2];
              if (alpha) out[3] = in[3];
            }
            out += outChannels;
          }
        }
      }
    }
  } else {
    // Every other layout goes through the library's RGBA reader.
    char message[1024] = {0};
    if (!TIFFRGBAImageOK(tif, message)) {
      engine::log("Image: TIFF layout not supported: %s", message);
    } else {
      const bool alpha = extraCount > 0;
      // The reader premultiplies unassociated alpha; it is divided out again below.
      const bool unassociated = alpha && extraTypes && extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
      std::vector<uint32_t> raster;
      raster.resize(static_cast<size_t>(width) * height);
      // Stop at the first unreadable strip or tile: a picture with a missing band is refused.
      if (TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 1) &&
          pixels.allocate(width, height, alpha)) {
        const int outChannels = alpha ? 4 : 3;
        unsigned char* out = pixels.data.data();
        for (size_t i = 0; i < raster.size(); ++i) {
          out[0] = static_cast<unsigned char>(TIFFGetR(raster[i]));
          out[1] = static_cast<unsigned char>(TIFFGetG(raster[i]));
          out[2] = static_cast<unsigned char>(TIFFGetB(raster[i]));
          if (alpha) {
            const unsigned int a = TIFFGetA(raster[i]);
            out[3] = static_cast<unsigned char>(a);
            if (unassociated && a != 0 && a != 255) {
              for (int k = 0; k < 3; ++k) {
                const unsigned int v = (out[k] * 255u + a / 2) / a;
                out[k] = static_cast<unsigned char>(v > 255 ? 255 : v);
              }
            }
          }
          out += outChannels;
        }
        ok = true;
      }
    }
  }
  TIFFClose(tif);
  if (!ok) engine::log("Image: TIFF picture could not be read");
  return ok;
}

// ---------------------------------------------------------------------------------------------
// PNG writing

namespace {

struct PngWriteJob {
  FILE* file;
  png_structp png;
  png_infop info;
  std::vector<png_bytep> rows;
  std::vector<unsigned char> stripped;
};

void pngWriteError(png_structp png, png_const_charp message) {
  engine::log("Image: PNG write error: %s", message);
  png_longjmp(png, 1);
}

bool writePng(PngWriteJob* job, int width, int height, bool alpha) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_init_io(job->png, job->file);
  png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The fastest deflate level: pictures written while frames run (captures, render textures)
  // cost the frame their encoding time, and the files stay readable by every PNG reader.
  png_set_compression_level(job->png, 1);
  png_set_filter(job->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(job->png, job->info);
  png_write_image(job->png, job->rows.data());
  png_write_end(job->png, nullptr);
  return true;
}

bool endsWithPng(const std::string& path) {
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

}  // namespace

bool Image::saveToFile(const std::string& path, bool toRGB) const {
  if (m_pixels.data.empty()) {
    engine::log("Image: no picture to save to %s", path.c_str());
    return false;
  }
  if (!endsWithPng(path)) {
    engine::log("Image: cannot save %s (only .png files are written)", path.c_str());
    return false;
  }
  const int width = m_pixels.width;
  const int height = m_pixels.height;
  const int inChannels = m_pixels.hasAlpha ? 4 : 3;
  const bool alpha = m_pixels.hasAlpha && !toRGB;
  PngWriteJob job{nullptr, nullptr, nullptr, {}, {}};
  const unsigned char* source = m_pixels.data.data();
  int channels = inChannels;
  if (m_pixels.hasAlpha && toRGB) {
    job.stripped.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
      std::memcpy(&job.stripped[i * 3], source + i * 4, 3);
    }
    source = job.stripped.data();
    channels = 3;
  }
  job.rows.resize(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r) {
    job.rows[static_cast<size_t>(r)] =
        const_cast<png_bytep>(source + static_cast<size_t>(r) * width * channels);
  }
  job.file = std::fopen(path.c_str(), "wb");
  if (!job.file) {
    engine::log("Image: cannot create %s", path.c_str());
    return false;
  }
  job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngWriteError, pngWarning);
  job.info = job.png ? png_create_info_struct(job.png) : nullptr;
  bool ok = job.png && job.info && writePng(&job, width, height, alpha);
  if (job.png) png_destroy_write_struct(&job.png, job.info ? &job.info : nullptr);
  if (std::ferror(job.file)) ok = false;
  if (std::fclose(job.file) != 0) ok = false;
  if (!ok) {
    engine::log("Image: cannot write %s whole", path.c_str());
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace engine
