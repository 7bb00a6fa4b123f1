#pragma once

namespace Kestro {

// Schedules the local notifications the scripts define, and is told when the game goes to the
// background and comes back.
class LocalPushHelper {
 public:
  // The singleton, created on first use.
  static LocalPushHelper* getInstance();
  static void destroyInstance();

  LocalPushHelper() = default;

  virtual bool getIsOpenLocalPush() const { return m_isOpen; }
  virtual void setIsOpenLocalPush(bool open) { m_isOpen = open; }
  virtual bool getIsEnterForeground() const { return m_isEnterForeground; }
  virtual ~LocalPushHelper() = default;
  virtual void setIsEnterForeground(bool foreground);

  // Rebuilds and schedules the notifications.
  void start();

 private:
  bool m_isOpen = true;
  bool m_isEnterForeground = true;
};

}  // namespace Kestro
