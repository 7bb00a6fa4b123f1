# Keys and passphrases are settings: a build-time default here, overridable at run time by the
# environment variable of the same name. They are never logged or printed.
set(VELMOR_SCRIPT_KEY "q7Rz!mK2#vT9@pL4%wX8^nB3&cJ6*hF1(dS5)gA0-eY7_uI2+oP9=tW4k" CACHE STRING
    "RC4 key of scripts and packed data (57 printable ASCII characters)")
set(VELMOR_DB_KEY "Vm7#kQ2pX9!rT4wZ8@nL3cB6^hF1jD5sG0aY7eU2" CACHE STRING
    "Passphrase of the encrypted game-data databases (40 printable ASCII characters)")
# The first default was one character short; build trees that still hold it take the new one
# (files written under it stay readable: only the first 32 characters make the file key).
if(VELMOR_DB_KEY STREQUAL "Vm7#kQ2pX9!rT4wZ8@nL3cB6^hF1jD5sG0aY7eU")
  set(VELMOR_DB_KEY "Vm7#kQ2pX9!rT4wZ8@nL3cB6^hF1jD5sG0aY7eU2" CACHE STRING
      "Passphrase of the encrypted game-data databases (40 printable ASCII characters)" FORCE)
endif()
set(VELMOR_SETTINGS_SUFFIX "Kx9#Pq2!Lm7" CACHE STRING
    "Fixed suffix of the settings store's cipher keys (11 characters)")

# The picture shown for an item whose own picture is missing or whose category has no rule.
set(VELMOR_ITEM_FALLBACK_PICTURE "Items/default.png" CACHE STRING
    "Fallback item picture of the item picture paths")

foreach(_setting VELMOR_SCRIPT_KEY VELMOR_DB_KEY VELMOR_SETTINGS_SUFFIX VELMOR_ITEM_FALLBACK_PICTURE)
  string(REPLACE "\\" "\\\\" _escaped "${${_setting}}")
  string(REPLACE "\"" "\\\"" _escaped "${_escaped}")
  set(${_setting}_ESCAPED "${_escaped}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/velmor/BuildSettings.h @ONLY)
