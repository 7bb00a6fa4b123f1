#include "Classes/App/Storage/CGameLocalDataManager.h"

#include "Classes/App/Storage/SQLiteDB.h"

CGameLocalDataManager* CGameLocalDataManager::m_sharedIntance = nullptr;

CGameLocalDataManager* CGameLocalDataManager::SharedIntance() {
  if (m_sharedIntance == nullptr) {
    m_sharedIntance = new CGameLocalDataManager();
    m_sharedIntance->initModule();
  }
  return m_sharedIntance;
}

void CGameLocalDataManager::DestoryIntance() {
  delete m_sharedIntance;
  m_sharedIntance = nullptr;
}

CGameLocalDataManager::~CGameLocalDataManager() { delete m_pGoodsLocalData; }

void CGameLocalDataManager::initModule() {
  OpenSQL();
  delete m_pGoodsLocalData;
  m_pGoodsLocalData = new CGoodLocalData();
  m_pGoodsLocalData->initGoodsLocalData(SQLiteDB::sharedSQLiteDB());
}

const CGoodLocalData* CGameLocalDataManager::getGoodsLocalData() const { return m_pGoodsLocalData; }

std::string CGameLocalDataManager::getStringProperty(LocalDataTable table, const std::string& column, int id) const {
  if (table != LOCAL_DATA_GOODS || m_pGoodsLocalData == nullptr) return "";
  return m_pGoodsLocalData->getStringProperty(column, id);
}

int CGameLocalDataManager::getIntProperty(LocalDataTable table, const std::string& column, int id) const {
  if (table != LOCAL_DATA_GOODS || m_pGoodsLocalData == nullptr) return 0;
  return m_pGoodsLocalData->getIntProperty(column, id);
}

float CGameLocalDataManager::getFloatProperty(LocalDataTable table, const std::string& column, int id) const {
  if (table != LOCAL_DATA_GOODS || m_pGoodsLocalData == nullptr) return 0.0f;
  return m_pGoodsLocalData->getFloatProperty(column, id);
}
