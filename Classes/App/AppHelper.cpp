#include "Classes/App/AppHelper.h"

#include "Classes/App/GameApplication.h"

AppHelper* AppHelper::sharedAppHelper() {
  static AppHelper* instance = new AppHelper();
  return instance;
}

void AppHelper::appUnCompressCallback(engine::Ref* message) {
  if (m_application) m_application->android_uncompressCallback(message);
}
