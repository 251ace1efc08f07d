#include "AliasQuery.h"

#include "Aliases.h"
#include "DatabaseConnection.h"
#include "SqlRecordSource.h"

namespace {

// The browser only reads: its query runs on a read-only connection.
class AliasQuery : public RecordSource {
public:
    AliasQuery(const std::string& DatabaseName, const std::string& SQL)
        : connection_(Aliases(Aliases::Locate()).Find(DatabaseName), DatabaseAccess::ReadOnly)
        , records_(connection_, SQL)
    {
    }

    const std::vector<FieldDescription>& Fields() const override { return records_.Fields(); }
    bool Next() override { return records_.Next(); }
    std::vector<FieldValue> CurrentRecord() const override { return records_.CurrentRecord(); }
    void AppendCurrentRecord(RecordBatch& Batch) const override { records_.AppendCurrentRecord(Batch); }

private:
    // Declared first: the query on the connection goes before the connection.
    DatabaseConnection connection_;
    SqlRecordSource records_;
};

} // namespace

std::unique_ptr<RecordSource> OpenAliasQuery(const std::string& DatabaseName, const std::string& SQL)
{
    return std::make_unique<AliasQuery>(DatabaseName, SQL);
}
