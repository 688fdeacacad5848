#pragma once
#include <QSqlRecord>
#include <QSqlResult>

#include "core/ResultMemoryBound.h"
#include "core/SqliteColumnStore.h"

struct sqlite3;
struct sqlite3_stmt;
class SqliteConnectionDriver;
class QSqlQueryModel;

// One statement on a connection of SqliteConnectionDriver. Rows are stepped only as far as
// they are asked for and kept by column (SqliteColumnStore); the values, types, nulls and
// errors are those of Qt's stock SQLite driver.
class SqliteResult : public QSqlResult
{
public:
    explicit SqliteResult(const SqliteConnectionDriver* driver);
    ~SqliteResult() override;

    QVariant handle() const override;

    // The result behind a query model when it comes from this driver and the model (a plain
    // QSqlQueryModel or QSqlQueryModelFetchAll) shows the result's cells unchanged; otherwise
    // null.
    static SqliteResult* of(const QSqlQueryModel* model);

    // Steps to the last row. False when stepping stopped on an error (lastError tells it).
    bool fetchRemaining();
    bool atEnd() const { return m_atEnd; }
    const SqliteColumnStore& store() const { return m_store; }

    // The connection is closing: the statement goes, the rows already read stay.
    void finalizeStatement();

protected:
    bool reset(const QString& query) override;
    bool prepare(const QString& query) override;
    bool exec() override;
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool fetch(int row) override;
    bool fetchNext() override;
    bool fetchPrevious() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QVariant lastInsertId() const override;
    QSqlRecord record() const override;
    void detachFromResultSet() override;

private:
    friend class SqliteConnectionDriver;
    sqlite3* connection() const;
    void cleanup();
    bool bindValues();
    void readColumns(bool empty);
    // Steps one row and stores it; false at the end or on an error.
    bool stepRow();
    void setError(const QString& text, int type, int code);
    // Ends stepping with an error the rows could not be kept for; always false.
    bool stopOnFetchError(const QString& cause, int code);

    const SqliteConnectionDriver* m_driver;
    sqlite3_stmt* m_statement = nullptr;
    SqliteColumnStore m_store;
    ResultMemoryBound m_memoryBound;
    QSqlRecord m_record;
    bool m_atEnd = true;
};
