#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

// Receives the continuation of the start-up asset unpack. The start-up application installs it;
// the helper only hands messages on, so it never depends on the application.
using UncompressHandler = std::function<void(engine::Ref* message)>;

// Difficulty of a game against the machine; the library only stores it.
enum ManVsMachineHardLevel_t {
  kManVsMachineHardLevelEasy = 0,
  kManVsMachineHardLevelNormal = 1,
  kManVsMachineHardLevelHard = 2,
};

// Application-wide switches and ids that the scripts set for the current screen and battle and
// that the battle logic reads, and a few services: account data from the scripts, a random
// battle map, the package download, the continuation of the start-up unpack. Its log upload
// operations and state are the log upload's (LogUpload). Main thread, except the log upload
// state (guarded by the log lock).
class AppHelper : public engine::Ref {
 public:
  static constexpr int kLogBufferSize = 5242880;

  // The singleton, created on first use; it lives for the process.
  static AppHelper* sharedAppHelper();

  virtual ManVsMachineHardLevel_t getManVsMachineHardLevel();
  virtual void setManVsMachineHardLevel(ManVsMachineHardLevel_t level);
  virtual std::string getAccount();
  virtual void setAccount(std::string account);
  virtual int getServerId();
  virtual void setServerId(int serverId);

  void setIsStandAloneVersion(bool standAlone) { m_isStandAloneVersion = standAlone; }
  bool isStandAloneVersion() const { return m_isStandAloneVersion; }

  // One value of the player's account data, from the Lua global "getAccountData" called with
  // the key. Called from a script, an error of getAccountData goes on to that script; called
  // from native code outside any script call it is logged and the neutral value comes back
  // ("", 0, false).
  std::string getStringLocalDataFromLua(const std::string& key);
  int getIntLocalDataFromLua(const std::string& key);
  bool getBoolLocalDataFormLua(const std::string& key);

  // A map id drawn among the active maps of type 3 of the game data; -1 when there is none.
  // Reseeds the process-wide random generator from the clock.
  int getRandomMap();

  // Asks the Android side to download the package at the URL (and, with the flag, to uninstall
  // the installed one first).
  void openDownloadUrl(const std::string& url, bool uninstall);
  std::string getPackageName();

  // The start-up application's receiver of the asset unpack's continuation (empty: none).
  void setUncompressHandler(UncompressHandler handler) { m_uncompressHandler = std::move(handler); }
  bool hasUncompressHandler() const { return static_cast<bool>(m_uncompressHandler); }
  // Native target of the start-up unpack: hands the message to the application (dropped before
  // start-up set it).
  void appUnCompressCallback(engine::Ref* message);

  // Log upload state (LogUpload's, under the log lock).
  std::recursive_mutex& getLogLock();
  bool isUploadInFlight();
  void setUploadInFlight(bool inFlight);
  char* getLogBuffer();
  int getBufferedLength();
  void setBufferedLength(int length);
  int getUploadLevel();
  void setUploadLevel(int level);

  // Log upload operations (see LogUpload).
  void openLogUpload(const char* url, int level);
  void setLogLevel(int level);
  static int LogUploadInfo(const char* text);
  static int LogUploadError(const char* text);
  static int LogUploadCash(const char* text);
  void doLogUpload(const char* text);
  std::string getUploadUrl();
  void setLogColor(unsigned short color);
  void onLogChecker(float seconds);

 private:
  AppHelper();

  ManVsMachineHardLevel_t m_hardLevel = kManVsMachineHardLevelEasy;
  std::string m_account;
  int m_serverId = 0;

 public:
  // Script variables of the "AppHelper" table; the scripts write them, the battle logic reads.
  int m_selectMapID = -1;
  int m_RoundTime = 20;
  int m_gameType = 20;
  bool m_isOnlineGame = false;
  int targetDevice = 1;
  int m_subGameType = 0;
  int m_levelId = 0;
  int m_battleId = 0;
  bool isMainLand = false;
  int m_curScene = -1;

 private:
  bool m_isStandAloneVersion = false;
  UncompressHandler m_uncompressHandler;
};

// Scales a node laid out for 960 x 640 so that it covers the whole screen (the ratio of the
// larger to the smaller axis factor); nothing for no node.
void scaleToMax(engine::Node* node);
// Does nothing.
void scaleToMin(engine::Node* node);
