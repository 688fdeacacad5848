#include "core/SqliteDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QSqlDriverPlugin>

const char* const SqliteDriver::Key = "QSQLITELV";

namespace {
QSqlDriverPlugin* findSqlitePlugin()
{
    static QSqlDriverPlugin* plugin = nullptr;
    if (plugin)
        return plugin;
    for (const QString& base : QCoreApplication::libraryPaths()) {
        QDir dir(base + "/sqldrivers");
        for (const QString& file : dir.entryList(QDir::Files)) {
            QPluginLoader loader(dir.absoluteFilePath(file));
            const QJsonArray keys
                = loader.metaData().value("MetaData").toObject().value("Keys").toArray();
            if (!keys.contains(QStringLiteral("QSQLITE")))
                continue;
            if (auto* p = qobject_cast<QSqlDriverPlugin*>(loader.instance())) {
                plugin = p;
                return plugin;
            }
        }
    }
    return nullptr;
}

class Creator : public QSqlDriverCreatorBase
{
public:
    QSqlDriver* createObject() const override
    {
        QSqlDriverPlugin* plugin = findSqlitePlugin();
        return plugin ? plugin->create(QStringLiteral("QSQLITE")) : nullptr;
    }
};
}

bool SqliteDriver::registerDriver()
{
    if (!findSqlitePlugin())
        return false;
    if (!QSqlDatabase::isDriverAvailable(Key))
        QSqlDatabase::registerSqlDriver(Key, new Creator);
    return true;
}
