#include "Classes/Bindings/app/ServiceHelpers.h"

#include <lua.hpp>
#include <tolua++.h>

#include <cmath>
#include <vector>

#include "Classes/App/Cipher/codec/Base64.h"
#include "Classes/App/Cipher/codec/MD5.h"
#include "Classes/App/Platform/CGameSoundSystem.h"
#include "Classes/App/Platform/LocalPushHelper.h"
#include "Classes/net/CQVCurl.h"
#include "Classes/net/XHttpClient.h"
#include "engine/bindings/ToluaSupport.h"
#include "engine/network/HttpRequest.h"

namespace bindings {
namespace {

// Arguments of a static function (1 is the class table) or a member function (1 is self): the
// data is 2 and its length 3.
const int kDataArgument = 2;
const int kLengthArgument = 3;

// The byte length of the Lua string at index (a number argument is a string by now: the glue
// converted it in place); 0 for nil.
size_t luaByteLength(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TSTRING ? lua_objlen(L, index) : 0;
}

// The length argument as a count of bytes of the data, or the argument error of the function.
size_t checkedLength(lua_State* L, double length, const char* errorText) {
  const size_t available = luaByteLength(L, kDataArgument);
  if (!(length >= 0) || std::trunc(length) > static_cast<double>(available)) {
    tolua_Error err;
    err.index = kLengthArgument;
    err.array = 0;
    err.type = "length within the data";
    tolua_error(L, errorText, &err);  // does not return
  }
  return static_cast<size_t>(length);
}

const unsigned char* bytesOf(const char* data) {
  return reinterpret_cast<const unsigned char*>(data != nullptr ? data : "");
}

}  // namespace

std::string md5Text(ScriptBytes& text) { return zef::codec::MD5::md5(text.data, text.size); }

std::string md5Bytes(lua_State* L, const char* bytes, double length) {
  const size_t n = checkedLength(L, length, "#ferror in function 'md5'.");
  return zef::codec::MD5::md5(bytesOf(bytes), n);
}

bool base64Encode(lua_State* L, const char* data, double length, std::string& text) {
  const size_t n = checkedLength(L, length, "#ferror in function 'Encode'.");
  CBase64 codec;
  return codec.Encode(bytesOf(data), n, text);
}

bool base64EncodeLength(lua_State* L, const char* data, double length, const char* buffer, double& capacity) {
  (void)buffer;  // the Lua string is never written: its storage is shared and may be shorter
  const size_t n = checkedLength(L, length, "#ferror in function 'Encode'.");
  const unsigned long needed = CBase64::EncodedLength(n) + 1;
  if (!(capacity >= 1) || capacity < static_cast<double>(needed)) return false;
  std::vector<char> native(needed);
  unsigned long room = needed;
  CBase64 codec;
  if (!codec.Encode(bytesOf(data), n, native.data(), &room)) return false;
  capacity = static_cast<double>(room);
  return true;
}

bool base64Decode(std::string text, std::string& bytes, double& length) {
  const unsigned long room = static_cast<unsigned long>(text.size() * 3 / 4);
  std::string plain;  // the native decoder reads a C text: zero bytes (outside the alphabet) go
  plain.reserve(text.size());
  for (char c : text)
    if (c != '\0') plain.push_back(c);
  std::vector<unsigned char> buffer(room + 1);
  unsigned long decoded = room;
  CBase64 codec;
  if (!codec.Decode(plain.c_str(), buffer.data(), &decoded)) {
    bytes.clear();
    length = 0;
    return false;
  }
  bytes.assign(reinterpret_cast<const char*>(buffer.data()), decoded);
  length = static_cast<double>(decoded);
  return true;
}

void setRequestData(engine::HttpRequest* self, lua_State* L, const char* data, double length) {
  const size_t n = checkedLength(L, length, "#ferror in function 'setRequestData'.");
  self->setRequestData(data, n);
}

void destroySoundSystem(lua_State* L) {
  engine::toluaForgetObject(L, CGameSoundSystem::existingInstance(), "CGameSoundSystem");
  CGameSoundSystem::DestoryIntance();
}

void destroyLocalPushHelper(lua_State* L) {
  engine::toluaForgetObject(L, Kestro::LocalPushHelper::existingInstance(), "Kestro::LocalPushHelper");
  Kestro::LocalPushHelper::destroyInstance();
}

void destroyHttpClient(lua_State* L) {
  engine::toluaForgetObject(L, XHttpClient::existingInstance(), "XHttpClient");
  XHttpClient::destroyInstance();
}

void purgeDownloader(lua_State* L) {
  engine::toluaForgetObject(L, qv::CQVCurl::existingInstance(), "qv::CQVCurl");
  qv::CQVCurl::purge();
}

void downloaderDownload(qv::CQVCurl* self, const char* url, const char* path, int progress, int finished,
                        const char* tag) {
  self->adoptHandlers(finished, progress);
  self->curl_download(url, path, progress, finished, tag);
}

void downloaderGet(qv::CQVCurl* self, const char* url, int handler, const char* tag) {
  self->adoptHandlers(handler);
  self->curl_get(url, handler, tag);
}

void downloaderUncompress(qv::CQVCurl* self, const char* folder, const char* zipPath, bool removeZip,
                          int handler) {
  self->adoptHandlers(handler);
  self->uncompressTo(folder, zipPath, removeZip, handler);
}

}  // namespace bindings
