#pragma once

#include "data/Database.h"

struct sqlite3_stmt;

namespace data {

// The program's data in one encrypted SQLCipher file, shared by the copies that open it.
class FileDatabase final : public Database {
public:
    ~FileDatabase() override;

    static std::unique_ptr<Database> open(const QString& path, const QString& password, QString* error);
    static std::unique_ptr<Database> create(const QString& path, const QString& password, QString* error);

    Backend backend() const override { return Backend::File; }
    QString displayName() const override { return m_name; }
    sqlite3* handle() const override { return m_db; }

protected:
    int run(const QString& sql, const QList<SqlField>* params) override;
    bool runScript(const QString& sql) override;
    std::unique_ptr<CursorBackend> select(const QString& sql, const QList<SqlField>* params) override;
    bool runBegin(Lock lock) override;
    bool runCommit() override;
    bool runRollback() override;
    bool engineLostTransaction() const override;

private:
    friend class FileCursor; // a refused step counts as the connection's refusal
    FileDatabase(sqlite3* db, QString name) : m_db(db), m_name(std::move(name)) {}
    static std::unique_ptr<Database> openWith(const QString& path, const QString& password, int flags,
                                              QString* error);
    static int onBusy(void* self, int attempt);
    void noteEngineRefusal(const QString& sql);
    // Prepares sql with its values bound; nullptr when refused (noted) or for an empty statement.
    sqlite3_stmt* prepare(const QString& sql, const QList<SqlField>* params, bool* refused);

    sqlite3* m_db = nullptr;
    QString m_name;
    QElapsedTimer m_waiting;
};

} // namespace data
