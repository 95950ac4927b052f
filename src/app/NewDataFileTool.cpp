/*
 * Implements the --new-data-file command. The constructor fills in the tool's help fields and its
 * two options. run() requires exactly one word naming the target, gathers --demo and
 * --admin-password into NewDataFileOptions, and calls app::CreateDataFile with the data password
 * from the settings. On success it prints the location, the ADMIN user ID and, when none was
 * given, the generated password. On failure it refuses with a message worded for a file or a
 * server database.
 */
#include "app/NewDataFileTool.h"

#include "app/NewDataFile.h"
#include "data/Database.h"
#include "data/Settings.h"

#include <QTextStream>

namespace app {

namespace {

const QString Demo = QStringLiteral("--demo");
const QString AdminPassword = QStringLiteral("--admin-password");

} // namespace

NewDataFileTool::NewDataFileTool() {
    name = QStringLiteral("--new-data-file");
    forms = QStringList{QStringLiteral("FILE"), QStringLiteral("postgresql://USER@HOST:PORT/DB")};
    summary = QStringLiteral("makes a new data file, or sets up an empty server database");
    description = QStringList{QStringLiteral(
        "It refuses an existing file, and a database that already has the program's tables. The new file "
        "holds the tables, the system parameters, a warehouse, category, origin, payment method, payment "
        "term and a currency with rate 1, and the user ADMIN with every right; it is encrypted with the "
        "configured data password. The command prints where it made the file and how to log in.")};
    options << Option{Demo,
                      {},
                      {},
                      QStringLiteral(
                          "adds customers, vendors, products with stock and a few documents to explore")}
            << Option{AdminPassword, QStringLiteral("PW"), QStringLiteral("a password"),
                      QStringLiteral(
                          "gives ADMIN the password PW (at most 8 characters); without it the command "
                          "generates one and prints it once")};
}

int NewDataFileTool::run(const Arguments& arguments, QTextStream& out, QTextStream& err) const {
    // No word means no target. More than one word is refused, naming the first extra word: "quel
    // --new-data-file a b" reports 'b'.
    if (arguments.words.isEmpty())
        return usage(err, QStringLiteral("--new-data-file needs the name of the file to make."));
    if (arguments.words.size() > 1)
        return usage(err, QStringLiteral("unknown argument '%1'.").arg(arguments.words[1]));
    const QString& file = arguments.words.first();
    NewDataFileOptions made;
    made.demo = arguments.has(Demo);
    made.adminPassword = arguments.value(AdminPassword);
    // Decided before the call, because CreateDataFile replaces a blank value with the generated
    // password, after which the options no longer tell whether one was given.
    const bool passwordGiven = !made.adminPassword.trimmed().isEmpty();

    // A server database is named by its URI as given; only a file's name becomes a full path.
    const bool server = data::Database::isServerLocation(file);
    const QString path = data::AbsoluteLocation(file);
    QString error;
    // The data password is read from the settings on each run, so the new file is encrypted with
    // whatever is configured at that moment.
    if (!CreateDataFile(path, data::DataSettings::load().dataPassword, made, &error))
        return refuse(err, (server ? QStringLiteral("quel: the database was not set up: ")
                                   : QStringLiteral("quel: the data file was not made: ")) +
                               error);
    // Location, user and password are printed only after CreateDataFile succeeded; a refusal
    // prints nothing on standard output.
    out << (server ? "Database: " : "Data file: ") << path << "\n"
        << "User ID: ADMIN\n";
    // The one time a password is shown: the person who made the file has no other way to learn it.
    if (passwordGiven)
        out << "Password: as given\n";
    else
        out << "Password: " << made.adminPassword << "\n";
    if (made.demo)
        out << "The demo data set is included.\n";
    out.flush();
    return 0;
}

} // namespace app
