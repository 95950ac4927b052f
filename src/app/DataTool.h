#pragma once

#include "app/Tool.h"

// The tools that work on the program's data share its options and the way it is opened.
namespace app {

// --data FILE: the program and every tool on the data take it.
extern const Option DataOption;

// A tool on the program's data. It takes the options every such tool shares (--data FILE) and
// opens the data through OpenData, so an option added here reaches them all.
class DataTool : public Tool {
public:
    DataTool();

protected:
    // Points the program at the data: --data FILE, else the location set already, else the
    // configured one; the data password is the configured one unless set already.
    static void locateData(const Arguments& arguments);

    // The program's connection to the data for one run of a tool, located as above; closed when
    // it goes.
    class OpenData {
    public:
        explicit OpenData(const Arguments& arguments);
        ~OpenData();
        OpenData(const OpenData&) = delete;
        OpenData& operator=(const OpenData&) = delete;

        bool ok() const { return m_failure.isEmpty(); }
        // "Connect database failed - " and the reason.
        const QString& failure() const { return m_failure; }

    private:
        QString m_failure;
    };
};

} // namespace app
