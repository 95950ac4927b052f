/*
 * Implements quel --new-data-file with an argument loop of its own. It collects the file or URI,
 * --demo and --admin-password, then makes the data file or sets up the server database and prints
 * where it is and how to log in. The exit codes are 0 when made, 1 when creation failed and 2 for
 * a wrong command line.
 */
#include "app/DataFileTool.h"

#include "app/NewDataFile.h"
#include "data/Database.h"
#include "data/Settings.h"

#include <QTextStream>
#include <cstdio>

namespace app {

namespace {

const QLatin1String NewDataFile("--new-data-file");
const QLatin1String Demo("--demo");
const QLatin1String AdminPassword("--admin-password");

int usage(QTextStream& err, const QString& problem) {
    err << "quel: " << problem << "\n"
        << "Usage: quel --new-data-file FILE [--demo] [--admin-password PW]\n"
           "       quel --new-data-file postgresql://USER@HOST:PORT/DB [--demo] [--admin-password PW]\n";
    err.flush();
    return 2;
}

} // namespace

bool isDataFileToolCommand(const QStringList& arguments) {
    // The flag counts in any position among the arguments.
    return arguments.contains(NewDataFile);
}

int runDataFileTool(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runDataFileTool(arguments, out, err);
}

int runDataFileTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QString file;
    app::NewDataFileOptions options;
    bool passwordGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // A following argument that starts with -- is not taken as the file name, so
        // --new-data-file --demo reports the missing name.
        const bool hasValue = i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--"));
        if (arg == NewDataFile) {
            if (!hasValue)
                return usage(err, QStringLiteral("--new-data-file needs the name of the file to make."));
            file = arguments[++i];
        } else if (arg == Demo) {
            options.demo = true;
        } else if (arg == AdminPassword) {
            // Unlike the file name, the password takes the next argument even when it starts with
            // --.
            if (i + 1 >= arguments.size())
                return usage(err, QStringLiteral("--admin-password needs a password."));
            options.adminPassword = arguments[++i];
            // A blank or whitespace-only password leaves passwordGiven false, so it is printed as
            // it stands on the Password line.
            passwordGiven = !options.adminPassword.trimmed().isEmpty();
        } else {
            return usage(err, QStringLiteral("unknown argument '%1'.").arg(arg));
        }
    }
    // Reached when --new-data-file never appeared, for example with only --demo given.
    if (file.isEmpty())
        return usage(err, QStringLiteral("--new-data-file needs the name of the file to make."));

    // A server database is named by its URI as given; only a file's name becomes a full path.
    const bool server = data::Database::isServerLocation(file);
    const QString path = data::AbsoluteLocation(file);
    QString error;
    if (!app::CreateDataFile(path, data::DataSettings::load().dataPassword, options, &error)) {
        err << (server ? "quel: the database was not set up: " : "quel: the data file was not made: ") << error
            << "\n";
        err.flush();
        return 1;
    }
    out << (server ? "Database: " : "Data file: ") << path << "\n"
        << "User ID: ADMIN\n";
    // The one time a password is shown: the person who made the file has no other way to learn it.
    if (passwordGiven)
        out << "Password: as given\n";
    else
        out << "Password: " << options.adminPassword << "\n";
    // Printed only when --demo was among the arguments.
    if (options.demo)
        out << "The demo data set is included.\n";
    out.flush();
    return 0;
}

} // namespace app
