#pragma once
#include <QList>
#include <QSqlDriver>
#include <QString>

struct sqlite3;
class SqliteResult;

// The program opens its databases through the driver key "QSQLITELV": a driver over the
// system's SQLite library that keeps results by column and otherwise behaves as Qt's stock
// "QSQLITE" driver (values, types, errors, connect options, tables and records).
namespace SqliteDriver {
extern const char* const Key;
// Registers the key once; needs the application object. Returns false when it cannot.
bool registerDriver();
}

class SqliteConnectionDriver : public QSqlDriver
{
    Q_OBJECT
public:
    explicit SqliteConnectionDriver(QObject* parent = nullptr);
    ~SqliteConnectionDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& db, const QString& user, const QString& password,
        const QString& host, int port, const QString& connectOptions) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString& tableName) const override;
    QSqlIndex primaryIndex(const QString& tableName) const override;
    QVariant handle() const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    bool subscribeToNotification(const QString& name) override;
    bool unsubscribeFromNotification(const QString& name) override;
    QStringList subscribedToNotifications() const override;

    sqlite3* connection() const { return m_connection; }

private slots:
    void handleNotification(const QString& table, qint64 rowId);

private:
    friend class SqliteResult;
    static void updateHook(void* driver, int operation, const char* database,
        const char* table, long long rowId);
    bool runTransactionStatement(const char* statement, const char* failure);

    sqlite3* m_connection = nullptr;
    mutable QList<SqliteResult*> m_results;
    QStringList m_notifications;
};
