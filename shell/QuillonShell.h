#pragma once

#include <QStringList>

#include <memory>

class QLDocumentController;
class QLPAppDelegate;
class QLPLaunchChannel;

// What the command line asks for: files to open, or with --print files to print.
struct LaunchRequest {
    QStringList paths;
    bool print = false;
    bool showHelp = false;
    bool showVersion = false;
    // The first option that is neither the program's nor Qt's; empty when all are known.
    QString unknownOption;
};

// The program assembled: the document controller, the delegate, the menu bar of every
// document window, the controller factories and the second-launch channel.
class QuillonShell {
public:
    QuillonShell();
    ~QuillonShell();

    static LaunchRequest parseArguments(
        const QStringList& arguments, const QString& workingDirectory);

    // Installs the process-wide hooks (once per process; later calls do nothing).
    static void installServices();

    // Runs the launch sequence for the request and starts listening for later launches.
    void launch(const LaunchRequest& request);
    // Whether a document window is open.
    bool hasVisibleWindows() const;

    QLDocumentController* documents() const { return m_documents.get(); }
    QLPAppDelegate* delegate() const { return m_delegate.get(); }
    QLPLaunchChannel* channel() const { return m_channel.get(); }
    // The answer to a --print request: 0 when every file printed, 1 otherwise; -1 before one.
    int printStatus() const { return m_printStatus; }

private:
    std::unique_ptr<QLDocumentController> m_documents;
    std::unique_ptr<QLPAppDelegate> m_delegate;
    std::unique_ptr<QLPLaunchChannel> m_channel;
    int m_printStatus = -1;
};
