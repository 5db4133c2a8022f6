#include "Search.h"
QString FindRecords(const QString &, const QString &, const QString &, const QString &, const QString &, int){return {};}
QString QueryRecords(const QString &, const QString &, const QString &, int){return {};}
