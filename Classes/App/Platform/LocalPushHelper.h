#pragma once

#include <map>
#include <string>

#include <jni.h>

namespace Kestro {

// One local notification.
class PushItem {
 public:
  // Repeat values; their intervals are 0, 60, 3600, 86400 and 604800 seconds (0 for others).
  enum {
    REPEAT_NONE = 0,
    REPEAT_MINUTE = 1,
    REPEAT_HOUR = 2,
    REPEAT_DAY = 3,
    REPEAT_WEEK = 4,
  };
  static unsigned int repeatInterval(int repeat);

  int m_id = 0;
  std::string m_firstText;
  std::string m_secondText;
  unsigned int m_triggerTime = 0;  // seconds since 1970-01-01 UTC
  bool m_flag = false;             // handed to the Android side unchanged
  int m_repeat = REPEAT_NONE;
};

// Schedules the local notifications that the scripts define with the Android side's alarm
// service ("com/kestro/velmor/localNotification/LocalNotificationHelper"). Main thread.
class LocalPushHelper {
 public:
  LocalPushHelper();

  // The singleton, created on first use. destroyInstance deletes it; the next use creates a new
  // one.
  static LocalPushHelper* getInstance();
  static void destroyInstance();
  // The singleton when there is one (never creates it).
  static LocalPushHelper* existingInstance();

  virtual bool getIsOpenLocalPush();
  virtual void setIsOpenLocalPush(bool open);
  virtual bool getIsEnterForeground();
  virtual ~LocalPushHelper();
  // Stores the flag; true cancels every alarm first. Then tells the Android side.
  virtual void setIsEnterForeground(bool foreground);

  // Only while open: puts an item under its id, replacing one with the same id.
  void addItem(int id, const std::string& firstText, const std::string& secondText,
               unsigned int triggerTime, bool flag = false, int repeat = PushItem::REPEAT_NONE);
  // The daytime window, seconds after local midnight (both ends included).
  void setPushTime(unsigned int dayStart, unsigned int dayEnd);
  // Whether the local time of day of the moment lies within the daytime window.
  bool checkTime(unsigned int time);
  // Rebuilds the notifications: empties the table, lets the scripts add theirs
  // ("__CPPCALL__addAllLocalPushNotifications"), cancels every alarm and sets one per item.
  // A helper that the scripts delete while they add (the shared one or any other) schedules
  // nothing.
  void start();

  const std::map<int, PushItem*>& getItems() const { return m_items; }

 private:
  void clearItems();
  static unsigned int timeOfDay(unsigned int time);

  bool m_isOpen = true;
  bool m_isEnterForeground = true;
  unsigned int m_dayStart = 36000;
  unsigned int m_dayEnd = 79200;
  std::map<int, PushItem*> m_items;
  // While start() calls into the scripts: its flag, set when this helper is destroyed.
  bool* m_destroyedDuringStart = nullptr;
};

}  // namespace Kestro

// The Android side asks for the notifications again. On the main thread the rebuild runs at
// once; from another thread it is queued to the main thread's next frame.
extern "C" JNIEXPORT void JNICALL
Java_com_kestro_velmor_localNotification_LocalNotificationHelper_nativeLocalPushNotifications(
    JNIEnv* env, jclass cls);
