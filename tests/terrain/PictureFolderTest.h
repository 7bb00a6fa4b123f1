#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TerrainPictures.h"
#include "engine/log/Log.h"

namespace terrain_test {

// A test with a fresh folder for the pictures it writes; the engine log stays off stderr.
class PictureFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = makeTempFolder();
    engine::setLogToStderr(false);
  }
  void TearDown() override {
    engine::setLogToStderr(true);
    removeTree(m_folder);
  }
  // Writes the picture as a PNG file in the folder; returns its path.
  std::string write(const std::string& name, const Picture& picture) {
    const std::string path = m_folder + "/" + name;
    writeFile(path, encodePng(picture));
    return path;
  }
  std::string m_folder;
};

}  // namespace terrain_test
