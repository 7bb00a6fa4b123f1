#include "Classes/App/Platform/LocalPushHelper.h"

#include <ctime>

#include "engine/core/MainThreadQueue.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "platform/JavaVirtualMachine.h"
#include "platform/JniHelper.h"

namespace Kestro {
namespace {

const char* const kNotificationClass = "com/kestro/velmor/localNotification/LocalNotificationHelper";

LocalPushHelper* g_instance = nullptr;

void callStaticVoid(const char* name) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kNotificationClass, name, "()V")) return;
  m.env->CallStaticVoidMethod(m.classID, m.methodID);
  platform::JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(m.classID);
}

// The embedded VM is told where the exported callback is (the device's VM finds it by name).
struct RegisterCallback {
  RegisterCallback() {
    platform::JavaVirtualMachine::addNativeMethod(
        {kNotificationClass, "nativeLocalPushNotifications", "()V",
         reinterpret_cast<void*>(
             &Java_com_kestro_velmor_localNotification_LocalNotificationHelper_nativeLocalPushNotifications)});
  }
} g_registerCallback;

}  // namespace

unsigned int PushItem::repeatInterval(int repeat) {
  switch (repeat) {
    case REPEAT_MINUTE:
      return 60;
    case REPEAT_HOUR:
      return 3600;
    case REPEAT_DAY:
      return 86400;
    case REPEAT_WEEK:
      return 604800;
    default:
      return 0;
  }
}

LocalPushHelper::LocalPushHelper() = default;

LocalPushHelper::~LocalPushHelper() {
  if (g_instance == this) g_instance = nullptr;  // a script deleted the singleton
  if (m_destroyedDuringStart != nullptr) *m_destroyedDuringStart = true;
  clearItems();
}

LocalPushHelper* LocalPushHelper::getInstance() {
  if (!g_instance) g_instance = new LocalPushHelper();
  engine::MainThreadQueue::getInstance()->attach();
  return g_instance;
}

LocalPushHelper* LocalPushHelper::existingInstance() { return g_instance; }

void LocalPushHelper::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool LocalPushHelper::getIsOpenLocalPush() { return m_isOpen; }

void LocalPushHelper::setIsOpenLocalPush(bool open) { m_isOpen = open; }

bool LocalPushHelper::getIsEnterForeground() { return m_isEnterForeground; }

void LocalPushHelper::setIsEnterForeground(bool foreground) {
  m_isEnterForeground = foreground;
  if (foreground) callStaticVoid("cancleAllAlarmServices");
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kNotificationClass, "setIsEnterForeground",
                                                "(Z)V")) {
    return;
  }
  m.env->CallStaticVoidMethod(m.classID, m.methodID, foreground ? JNI_TRUE : JNI_FALSE);
  platform::JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(m.classID);
}

void LocalPushHelper::addItem(int id, const std::string& firstText, const std::string& secondText,
                              unsigned int triggerTime, bool flag, int repeat) {
  if (!m_isOpen) return;
  PushItem* item = new PushItem();
  item->m_id = id;
  item->m_firstText = firstText;
  item->m_secondText = secondText;
  item->m_triggerTime = triggerTime;
  item->m_flag = flag;
  item->m_repeat = repeat;
  auto found = m_items.find(id);
  if (found != m_items.end()) {
    delete found->second;
    found->second = item;
  } else {
    m_items[id] = item;
  }
}

void LocalPushHelper::setPushTime(unsigned int dayStart, unsigned int dayEnd) {
  m_dayStart = dayStart;
  m_dayEnd = dayEnd;
}

unsigned int LocalPushHelper::timeOfDay(unsigned int time) {
  std::time_t moment = static_cast<std::time_t>(time);
  std::tm local{};
  if (!localtime_r(&moment, &local)) return 0;
  return static_cast<unsigned int>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

bool LocalPushHelper::checkTime(unsigned int time) {
  const unsigned int seconds = timeOfDay(time);
  return seconds >= m_dayStart && seconds <= m_dayEnd;
}

void LocalPushHelper::clearItems() {
  for (auto& entry : m_items) delete entry.second;
  m_items.clear();
}

void LocalPushHelper::start() {
  if (!m_isOpen) return;
  clearItems();
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  // The scripts may delete this helper while they run (a nested start keeps the outer flag).
  bool destroyed = false;
  bool* const outer = m_destroyedDuringStart;
  m_destroyedDuringStart = &destroyed;
  if (lua->getLuaState()) lua->executeGlobalFunction("__CPPCALL__addAllLocalPushNotifications");
  if (destroyed) {
    // this object is gone, nothing to schedule
    if (outer != nullptr) *outer = true;
    return;
  }
  m_destroyedDuringStart = outer;
  callStaticVoid("cancleAllAlarmServices");
  for (const auto& entry : m_items) {
    const PushItem* item = entry.second;
    platform::JniMethodInfo m;
    if (!platform::JniHelper::getStaticMethodInfo(m, kNotificationClass, "addAlarmService",
                                                  "(ILjava/lang/String;Ljava/lang/String;IZIZ)V")) {
      continue;
    }
    jstring first = platform::JniHelper::newStringUTF(m.env, item->m_firstText);
    jstring second = platform::JniHelper::newStringUTF(m.env, item->m_secondText);
    const bool daytime = checkTime(item->m_triggerTime);
    const unsigned int interval = PushItem::repeatInterval(item->m_repeat);
    engine::log("m_triggerTime=%u,repeatInterval=%u", item->m_triggerTime, interval);
    m.env->CallStaticVoidMethod(m.classID, m.methodID, static_cast<jint>(item->m_id), first, second,
                                static_cast<jint>(item->m_triggerTime),
                                item->m_flag ? JNI_TRUE : JNI_FALSE, static_cast<jint>(interval),
                                daytime ? JNI_TRUE : JNI_FALSE);
    platform::JniHelper::clearPendingException(m.env);
    if (first) m.env->DeleteLocalRef(first);
    if (second) m.env->DeleteLocalRef(second);
    m.env->DeleteLocalRef(m.classID);
  }
}

}  // namespace Kestro

extern "C" JNIEXPORT void JNICALL
Java_com_kestro_velmor_localNotification_LocalNotificationHelper_nativeLocalPushNotifications(
    JNIEnv*, jclass) {
  engine::log(
      "Java_com_kestro_velmor_localNotification_LocalNotificationHelper_nativeLocalPushNotifications "
      "callback");
  if (engine::MainThreadQueue::isMainThread()) {
    Kestro::LocalPushHelper::getInstance()->start();
  } else {
    engine::MainThreadQueue::getInstance()->post(
        [] { Kestro::LocalPushHelper::getInstance()->start(); });
  }
}
