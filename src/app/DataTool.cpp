/*
 * Gives every data tool the shared --data option and one way to open the data. The constructor
 * registers the option, locateData fills the program-wide data location and password, and OpenData
 * connects for the length of one tool run. OpenData calls locateData first, so the location and
 * password are in place before ConnectDatabase runs.
 */
#include "app/DataTool.h"

#include "data/ProgramValues.h"
#include "data/Settings.h"
#include "data/Sql.h"

namespace app {

const Option DataOption{QStringLiteral("--data"), QStringLiteral("FILE"), QStringLiteral("a file name"),
                        QStringLiteral("the data file (or postgresql:// URI) to work on instead of the "
                                       "configured one")};

DataTool::DataTool() {
    options << DataOption;
}

void DataTool::locateData(const Arguments& arguments) {
    data::ProgramValues& p = data::program();
    const data::DataSettings settings = data::DataSettings::load();
    // --data overrides even a location that is already set, while the configured file only fills
    // an empty one; either way the path is made absolute.
    if (arguments.has(DataOption.name))
        p.DataFilePath = data::AbsoluteLocation(arguments.value(DataOption.name));
    else if (p.DataFilePath.isEmpty())
        p.DataFilePath = data::AbsoluteLocation(settings.dataFile);
    if (p.DataPassword.isEmpty())
        p.DataPassword = settings.dataPassword;
}

DataTool::OpenData::OpenData(const Arguments& arguments) {
    locateData(arguments);
    // A failed connect that reports no reason still gets one, so ok() cannot return true after a
    // failure.
    if (!data::ConnectDatabase(&m_failure) && m_failure.isEmpty())
        m_failure = QStringLiteral("Connect database failed");
}

// Disconnects whether or not the connect succeeded.
DataTool::OpenData::~OpenData() {
    data::DisconnectDatabase();
}

} // namespace app
