#pragma once

// Work that the service bindings do themselves, bound with tolua_outside from the .pkg files of
// this folder (Codecs.pkg, CGameSoundSystem.pkg, LocalPush.pkg, Http.pkg, Downloader.pkg).
// Functions taking a lua_State get the calling state from the glue; they read the Lua string
// arguments' real lengths and raise the bindings' own argument errors through it.

#include <string>

#include "engine/base/String.h"
#include "engine/bindings/ToluaSupport.h"

struct lua_State;

namespace engine {
class HttpRequest;
}

namespace qv {
class CQVCurl;
}

namespace bindings {

// zef.codec.MD5:md5(text): the digest of the Lua string's bytes, read in place.
std::string md5Text(ScriptBytes& text);
// zef.codec.MD5:md5(bytes, length): the digest of the first length bytes of the Lua string
// (argument 2). A length below 0 or past the string's end raises the argument error of 'md5'
// at argument 3; no byte outside the string is read.
std::string md5Bytes(lua_State* L, const char* bytes, double length);

// CBase64:Encode(data, length, text): always true and the Base64 text of the first length bytes
// (text's content is ignored; it comes back replaced). Lengths as for md5Bytes ('Encode').
bool base64Encode(lua_State* L, const char* data, double length, std::string& text);
// CBase64:Encode(data, length, buffer, capacity): encodes into a native buffer of that capacity
// (never into the Lua string) and gives (ok, the encoded length); ok false and the capacity
// unchanged when the capacity is 0 or below the encoded length plus one for the terminating
// zero.
bool base64EncodeLength(lua_State* L, const char* data, double length, const char* buffer, double& capacity);
// CBase64:Decode(text, _, _): (true, the bytes, their count), or (false, "", 0) when they need
// more room than (byte length of text) x 3 / 4. Characters outside the alphabet (zero bytes
// included) and the padding are skipped.
bool base64Decode(std::string text, std::string& bytes, double& length);

// HttpRequest:setRequestData(data, length): the first length bytes of the Lua string become the
// request body. Lengths as for md5Bytes ('setRequestData'); nil data takes only length 0.
void setRequestData(engine::HttpRequest* self, lua_State* L, const char* data, double length);

// The scripts' destroy functions of shared instances: the shared instance's Lua value is
// emptied first (later calls through it raise the null-self error), then the instance goes.
void destroySoundSystem(lua_State* L);
void destroyLocalPushHelper(lua_State* L);
void destroyHttpClient(lua_State* L);
void purgeDownloader(lua_State* L);

// The downloader's requests with script functions: the service takes the handler ids over and
// removes them from the Lua engine after the request's last report.
void downloaderDownload(qv::CQVCurl* self, const char* url, const char* path, int progress, int finished,
                        const char* tag);
void downloaderGet(qv::CQVCurl* self, const char* url, int handler, const char* tag);
void downloaderUncompress(qv::CQVCurl* self, const char* folder, const char* zipPath, bool removeZip,
                          int handler);

}  // namespace bindings
