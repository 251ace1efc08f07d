// Writes ".\DATA001.TXT" of the demonstration: the rows the orders example shows with the default
// bounds, read from the sample database the way the browse window reads them, so that the data-file
// example shows the same report.
//   MakeData001 OUTPUT ALIASESFILE
// Fields are separated by "^" and lines end in CR LF; the texts are the record source's (code page 949).
#include "Aliases.h"
#include "DatabaseConnection.h"
#include "ExampleScripts.h"
#include "SqlRecordSource.h"

#include <QCoreApplication>

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

std::string OrdersDataFile(const std::filesystem::path& aliasesFile)
{
    const DatabaseConnection connection(Aliases(aliasesFile).Find("DBDEMOS"));
    SqlRecordSource rows(connection, OrdersQuery("0000000", "9999999"));
    std::string file;
    while (rows.Next()) {
        const std::vector<FieldValue> record = rows.CurrentRecord();
        for (std::size_t i = 0; i < record.size(); ++i) {
            // The data file has no quoting: such a value would split its row.
            if (record[i].Text.find_first_of("^\r\n") != std::string::npos)
                throw std::runtime_error("a value holds the separator or a line end: " + record[i].Text);
            file += (i ? "^" : "") + record[i].Text;
        }
        file += "\r\n";
    }
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: MakeData001 OUTPUT ALIASESFILE\n";
        return 2;
    }
    try {
        const std::string file = OrdersDataFile(argv[2]);
        std::ofstream output(argv[1], std::ios::binary);
        if (!(output << file).flush())
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "MakeData001: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
