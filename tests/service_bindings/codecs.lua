-- zef.codec.MD5, CBase64 and XXTEA as the scripts reach them: digests against md5sum, the
-- overload order of md5, the length checks, Base64 of bytes with zeros, the native buffer of the
-- second Encode, and XXTEA round trips of bytes with zeros. Run under the sanitizer build too.

local MD5 = zef.codec.MD5

local function md5sum(bytes)
  local path = os.tmpname()
  local f = assert(io.open(path, "wb"))
  f:write(bytes)
  f:close()
  local p = assert(io.popen("md5sum '" .. path .. "'"))
  local line = p:read("*l")
  p:close()
  os.remove(path)
  return line:match("^(%x+)")
end

-- the digest of "a\0b", of the empty text and of a longer text, in every form
for _, text in ipairs({"a\0b", "", "The quick brown fox jumps over the lazy dog", string.rep("\0\255", 1000)}) do
  local expected = md5sum(text)
  local digest, again = MD5:md5(text)
  checkEquals(digest, expected, "md5(text)")
  checkEquals(again, text, "md5(text) hands the text back")
  checkEquals(select("#", MD5:md5(text, #text)), 1, "md5(bytes, length) gives the digest alone")
  checkEquals(MD5:md5(text, #text), expected, "md5(bytes, length)")
end
checkEquals(MD5:md5("a\0b", 1), md5sum("a"), "the first length bytes")
checkEquals(MD5:md5("a\0b", 2.9), md5sum("a\0"), "a length is truncated")
checkEquals(MD5:md5(12345), md5sum("12345"), "a number is its text")

-- sum of a file, and of one that cannot be opened
local path = os.tmpname()
local f = assert(io.open(path, "wb"))
f:write("file\0bytes")
f:close()
local digest, again = MD5:sum(path)
checkEquals(digest, md5sum("file\0bytes"))
checkEquals(again, path)
os.remove(path)
checkEquals(MD5:sum(path), "", "no file, no digest")

-- errors: lengths outside the string, and a call no form accepts; the error names md5 and the
-- first registered form's failure (argument 3, nothing expected there), so all four forms
-- were tried
local errors = {
  {function() MD5:md5("abc", -1) end, "error in function 'md5'.\n     argument #3 is 'number'; 'length within the data' expected."},
  {function() MD5:md5("abc", 4) end, "error in function 'md5'.\n     argument #3 is 'number'; 'length within the data' expected."},
  {function() MD5:md5(nil, 1) end, "argument #3 is 'number'; 'length within the data' expected."},
  {function() MD5:md5("abc", 0/0) end, "'length within the data' expected."},
  {function() MD5:md5("a", 1, 2) end, "error in function 'md5'.\n     argument #3 is 'number'; '[no object]' expected."},
  {function() MD5:md5({}) end, "error in function 'md5'.\n     argument #2 is 'table'; 'string' expected."},
  {function() MD5.md5("abc") end, "error in function 'md5'.\n     argument #1 is 'string'; 'zef::codec::MD5' expected."},
  {function() MD5:sum("a", "b") end, "error in function 'sum'.\n     argument #3 is 'string'; '[no object]' expected."},
  {function() CBase64:Encode("abc", 5, "") end, "error in function 'Encode'.\n     argument #3 is 'number'; 'length within the data' expected."},
  {function() CBase64:Encode("abc", -2, "", 100) end, "error in function 'Encode'.\n     argument #3 is 'number'; 'length within the data' expected."},
}
for i, e in ipairs(errors) do checkError(e[1], e[2], "error case " .. i) end

-- Base64: both encoders, the decoder, bytes with zeros
local bytes = "\0\1\2\255a\0"
local ok, text = CBase64:Encode(bytes, #bytes, "ignored")
checkEquals(ok, true)
checkEquals(text, "AAEC/2EA")
checkEquals(select("#", CBase64:Encode(bytes, 3, "")), 2)
checkEquals(select(2, CBase64:Encode(bytes, 3, "")), "AAEC")
local decodedOk, decoded, count = CBase64:Decode(text, "", 0)
checkEquals(decodedOk, true)
checkEquals(decoded, bytes, "bytes with zeros come back whole")
checkEquals(count, 6)
local spaced = {CBase64:Decode("AAE\nC/ 2E\r\nA", "x", 99)}
checkEquals(spaced[2], bytes, "line breaks and spaces inside are skipped")
local padded = {CBase64:Decode("YWI=", "", 0)}
checkEquals(padded[1], true)
checkEquals(padded[2], "ab")
checkEquals(padded[3], 2)
local empty = {CBase64:Decode("", "", 0)}
checkEquals(empty[1], true)
checkEquals(empty[2], "")
checkEquals(empty[3], 0)
-- the second Encode: the encoded length, never written into the script's string
local buffer = "xy"
local cases = {
  -- data, length, capacity, ok, number
  {"abc", 3, 5, true, 4},
  {"abc", 3, 4, false, 4},
  {"abc", 3, 0, false, 0},
  {"abcd", 4, 100, true, 8},
  {"", 0, 1, true, 0},
  {"abc", 3, -5, false, -5},
}
for i, c in ipairs(cases) do
  local r = {CBase64:Encode(c[1], c[2], buffer, c[3])}
  checkEquals(#r, 2, "second Encode " .. i .. ": two values")
  checkEquals(r[1], c[4], "second Encode " .. i .. ": ok")
  checkEquals(r[2], c[5], "second Encode " .. i .. ": number")
end
checkEquals(buffer, "xy", "the buffer string is untouched")
local interned = "x"
CBase64:Encode(string.rep("q", 3000), 3000, interned, 5000)
checkEquals(interned, "x", "a short shared string is never written")

-- CBase64 objects: constructors, and the collector
local codec = CBase64()
checkEquals(tolua.type(codec), "CBase64")
checkEquals(tolua.type(CBase64:new_local()), "CBase64")
local owned = CBase64:new()
checkEquals(tolua.type(owned), "CBase64")
-- no delete: an object from new stays until the script hands it to the collector
tolua.takeownership(owned)

-- XXTEA: round trips of bytes with zeros, keys with zeros, results as engine strings
local xcases = {
  {"plain text", "key"},
  {"a\0b\0c", "key"},
  {"", "key"},
  {string.rep("\0", 33), "k\0ey"},
  {"中文", ""},
}
for i, c in ipairs(xcases) do
  local cipher = XXTEA:XXTEA_encrypt(c[1], c[2])
  checkEquals(tolua.type(cipher), "String", "xxtea " .. i .. ": an engine string")
  local plain = XXTEA:XXTEA_decrypt(cipher:getString(), c[2])
  checkEquals(plain:getString(), c[1], "xxtea " .. i .. ": round trip")
end
local zeroKey = XXTEA:XXTEA_encrypt("text", "k\0a"):getCString()
local cutKey = XXTEA:XXTEA_encrypt("text", "k"):getCString()
check(zeroKey ~= cutKey, "a key is not cut at its zero byte")
check(XXTEA:XXTEA_decrypt(zeroKey, "k"):getString() ~= "text", "the cut key does not decipher it")
checkEquals(XXTEA:XXTEA_decrypt("not base64 !", "key"):getCString(), "", "invalid input: empty text")
checkEquals(XXTEA:XXTEA_decrypt(nil, nil):getCString(), "")

-- autoreleased results: kept past the frame they raise the null-self error
local kept = XXTEA:XXTEA_encrypt("text", "key")
checkEquals(#kept:getCString() > 0, true)
testkit.drainAutoreleasePool()
checkError(function() return kept:getCString() end, "invalid 'self' in function 'getCString'")
