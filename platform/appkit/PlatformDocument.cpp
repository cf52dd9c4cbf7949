/*
 * Carries a document through reading, editing, saving, autosaving, reverting and closing. A save
 * passes from saveToURL to checkBeforeWriting, which may ask about conflicts, then to write, which
 * keeps the opened version, and to writeKept, which replaces the file and settles the state.
 * diskState_ and heldFile_ describe the file as this document last read or wrote it, and let later
 * steps notice a change or a move by another program. changeCount_ and savedStateUnreachable_
 * decide whether the document is edited, while unautosaved_ tells autosaving whether there is
 * work. Sheets answer later, so their callbacks carry a strong reference to the document.
 */
#include "platform/appkit/PlatformDocument.h"

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/AutosavedCopy.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/DocumentVersions.h"
#include "platform/appkit/FileChooser.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/PlatformDocumentPrintOperation.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/appkit/WritebackSaveFile.h"
#include "platform/foundation/UndoManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Shared by all documents of the process. A number is used up when an untitled document is first
// asked for its name, not when the document is made.
int nextUntitledNumber = 1;

// The free functions here have no QObject::tr, so they look their texts up under the context named
// after the class.
QString tr(const char* text)
{
    return QCoreApplication::translate("PlatformDocument", text);
}

// An empty reason or path leaves its key out instead of storing an empty value. For a location
// that is not a file, callers pass the text of the URL as the path.
PlatformDocumentError fileError(
    int code, const QString& path, const QString& description, const QString& reason = {})
{
    QVariantMap info;
    info.insert(PlatformDocumentError::localizedDescriptionKey, description);
    if (!reason.isEmpty())
        info.insert(PlatformDocumentError::localizedFailureReasonKey, reason);
    if (!path.isEmpty())
        info.insert(PlatformDocumentError::filePathKey, path);
    return PlatformDocumentError(PlatformDocumentError::cocoaDomain, code, info);
}

void setError(PlatformDocumentError* out, const PlatformDocumentError& error)
{
    if (out)
        *out = error;
}

// The order of the tests matters: a missing file is not readable either, so without the first test
// it would be reported as a matter of permission.
PlatformDocumentError readError(const QString& path, const QFile& file)
{
    const QString name = QFileInfo(path).fileName();
    const QFileInfo info(path);
    if (!info.exists())
        return fileError(PlatformDocumentError::fileReadNoSuchFileError, path,
            tr("The file \"%1\" couldn't be opened because there is no such file.").arg(name));
    if (!info.isReadable() || file.error() == QFileDevice::PermissionsError)
        return fileError(PlatformDocumentError::fileReadNoPermissionError, path,
            tr("The file \"%1\" couldn't be opened because you don't have permission to view it.")
                .arg(name));
    return fileError(PlatformDocumentError::fileReadUnknownError, path,
        tr("The file \"%1\" couldn't be opened.").arg(name), file.errorString());
}

// Tests run from the particular to the general, because the later ones also hold in the earlier
// cases. A folder that doesn't exist is not writable, for example, and would be reported as
// lacking permission if that test came first.
PlatformDocumentError writeError(
    const QString& path, const QSaveFile& file, bool readOnlyVolume = false)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (info.isDir())
        return fileError(PlatformDocumentError::fileWriteUnknownError, path,
            tr("The file \"%1\" couldn't be saved because a folder of that name is in the "
               "folder \"%2\".")
                .arg(info.fileName(), folder.fileName()));
    if (!folder.isDir())
        return fileError(PlatformDocumentError::fileWriteUnknownError, path,
            tr("The file \"%1\" couldn't be saved because the folder \"%2\" doesn't exist.")
                .arg(info.fileName(), folder.fileName()));
    // A volume that takes no writes refuses them to everyone: not a matter of permission.
    if (readOnlyVolume)
        return fileError(PlatformDocumentError::fileWriteVolumeReadOnlyError, path,
            tr("The file \"%1\" couldn't be saved because the volume that holds the folder "
               "\"%2\" is read-only.")
                .arg(info.fileName(), folder.fileName()),
            tr("The volume is read-only."));
    if (!folder.isWritable() || (info.exists() && !info.isWritable())
        || file.error() == QFileDevice::PermissionsError)
        return fileError(PlatformDocumentError::fileWriteNoPermissionError, path,
            tr("You don't have permission to save the file \"%1\" in the folder \"%2\".")
                .arg(info.fileName(), folder.fileName()));
    return fileError(PlatformDocumentError::fileWriteUnknownError, path,
        tr("The file \"%1\" couldn't be saved.").arg(info.fileName()), file.errorString());
}

// Below this many free bytes a volume that took a short write counts as full.
constexpr qint64 kFullVolumeBytes = 1024 * 1024;

// Whether a write stopped at the largest file the process may write: the system said so, or
// the file being written has reached the file-size limit.
bool stoppedBySizeLimit(int writeErrno, int fd)
{
    // Calls made after the failed write may have changed errno, so another value does not settle
    // the matter and the size of the file is looked at next.
    if (writeErrno == EFBIG)
        return true;
    struct rlimit limit;
    struct stat st;
    // A file cut off at the limit has exactly that size: with a limit of 1000000 bytes, a file of
    // 1000000 counts as stopped and one of 999999 does not. A negative fd, no limit, or a failing
    // call gives false.
    return fd >= 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && ::fstat(fd, &st) == 0 && rlim_t(st.st_size) >= limit.rlim_cur;
}

PlatformDocumentError tooLargeError(const QString& path)
{
    return fileError(PlatformDocumentError::fileWriteUnknownError, path,
        tr("The file \"%1\" couldn't be saved because it is too large.")
            .arg(QFileInfo(path).fileName()),
        tr("The file would be larger than the largest file that may be written here."));
}

// A write that stopped short: the device's own reason when it has one, "not enough space"
// when the volume is full, "too large" at the file-size limit, else that not all of the file
// could be written.
PlatformDocumentError incompleteWriteError(
    const QString& path, const QSaveFile& file, qint64 bytesAvailable, bool readOnlyVolume,
    bool tooLarge = false)
{
    const QString name = QFileInfo(path).fileName();
    // Comes before the space test, since the size limit can be reached on a volume that also
    // happens to be nearly full, and freeing space would not help then.
    if (tooLarge)
        return tooLargeError(path);
    // A negative count means the free space is unknown and must not pass for a full volume. With
    // 500000 bytes free the volume counts as full; with exactly 1048576 it does not.
    if (bytesAvailable >= 0 && bytesAvailable < kFullVolumeBytes)
        return fileError(PlatformDocumentError::fileWriteOutOfSpaceError, path,
            tr("The file \"%1\" couldn't be saved because there isn't enough space.").arg(name),
            tr("There is not enough space on the disk."));
    if (file.error() != QFileDevice::NoError)
        return writeError(path, file, readOnlyVolume);
    // The device reported no error, so the position reached in the file is the one fact left to
    // tell.
    return fileError(PlatformDocumentError::fileWriteUnknownError, path,
        tr("The file \"%1\" couldn't be saved.").arg(name),
        tr("Only %1 bytes of it could be written.").arg(file.pos()));
}

// Qt names the temporary file of a save after the file with a few characters more; a name
// too long for that is saved through a short name of its own beside it.
constexpr int kTemporaryNameBytes = 16;

bool needsShortTemporaryName(const QString& path)
{
    const QFileInfo info(path);
    // The limit depends on the file system of the folder. pathconf gives -1 when it fails or knows
    // no limit, and 255 is used then.
    const long longest
        = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    // Counted in encoded bytes, not characters, because the file system limits bytes. With a limit
    // of 255, a name of 239 bytes makes 255 and is used directly, while one of 240 makes 256 and
    // needs the short name.
    return QFile::encodeName(info.fileName()).size() + kTemporaryNameBytes
        > (longest > 0 ? longest : 255);
}

QString shortTemporaryNameBeside(const QString& path)
{
    // The name lies in the target's own folder, so the later rename stays within one directory and
    // can replace the target in one step.
    const QDir folder = QFileInfo(path).absoluteDir();
    QString name;
    do {
        // The random number is padded to 16 hexadecimal digits, which makes each name 29 bytes
        // long and leaves room for the characters Qt adds. A name already in use is drawn again.
        name = folder.filePath(
            QStringLiteral(".quillon-%1.tmp")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(name));
    return name;
}

// The file a URL names, as one path whatever links lead to it.
QString canonicalPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QFileInfo info(url.toLocalFile());
    const QString path = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that doesn't exist. The absolute path stands in for
    // it, so that a file not yet written, or deleted meanwhile, can still be compared by name.
    return path.isEmpty() ? info.absoluteFilePath() : path;
}

// Tells a caller that nothing was saved without showing anything to the user, because presentError
// drops a user-cancelled error.
PlatformDocumentError cancelled()
{
    return PlatformDocumentError(
        PlatformDocumentError::cocoaDomain, PlatformDocumentError::userCancelledError);
}

void complete(const PlatformDocument::Completion& completion, const PlatformDocumentError& error)
{
    if (completion)
        completion(error);
}

bool inGroup(gid_t group)
{
    // The effective group is tested by itself because getgroups need not include it in its list.
    if (group == getegid())
        return true;
    // With a size of zero, getgroups returns the number of groups without storing them, which
    // sizes the vector for the second call.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    // If the second getgroups fails, got is -1, the loop doesn't run, and the group counts as not
    // ours.
    for (int i = 0; i < got; ++i) {
        if (groups[size_t(i)] == group)
            return true;
    }
    return false;
}

// Whether a new file written in place of this one can be given its owner and group.
bool canKeepOwnership(const QString& path)
{
    struct stat st;
    // A file that can't be examined has no known owner to lose, and root can give files away, so
    // neither case calls for a question.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || geteuid() == 0)
        return true;
    // A replacement is a new file owned by this process. Other users can't hand it to the old
    // owner, so both the owner must match already and the group must be one this process belongs
    // to.
    return st.st_uid == geteuid() && inGroup(st.st_gid);
}

// Gives the file being written the owner (where permitted), group and mode of the file it
// replaces.
void takeOwnershipOf(const QString& path, int fd)
{
    struct stat st;
    // With no regular file at the path there is nothing to copy from, and the new file keeps the
    // permissions it was created with.
    if (fd < 0 || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Only root may change the owner; for others, an owner of -1 tells fchown to leave it alone
    // and set the group. The mode mask then keeps the permission and sticky bits but drops
    // set-user-ID and set-group-ID: 04755 becomes 0755. Failures are ignored, so they don't stop
    // the save.
    if (geteuid() == 0)
        (void)fchown(fd, st.st_uid, st.st_gid);
    else if (inGroup(st.st_gid))
        (void)fchown(fd, uid_t(-1), st.st_gid);
    (void)fchmod(fd, st.st_mode & 01777);
}

// Together with the document's address this names the pending autosave. isPending and perform must
// use the same value, or each edit would arm another call.
const QString kAutosaveSelector = QStringLiteral("autosaveDocument");

} // namespace

PlatformDocument::PlatformDocument()
{
    addAction(QStringLiteral("saveDocument:"), [this](const ActionSender&) { saveDocument(); });
    addAction(QStringLiteral("saveDocumentAs:"), [this](const ActionSender&) { saveDocumentAs(); });
    addAction(QStringLiteral("saveDocumentTo:"), [this](const ActionSender&) { saveDocumentTo(); });
    addAction(QStringLiteral("revertDocumentToSaved:"),
        [this](const ActionSender&) { revertDocumentToSaved(); });
    addAction(QStringLiteral("printDocument:"),
        [this](const ActionSender& sender) { printDocument(sender); });
    // The undo manager is looked up when the action runs, not when it is registered, so a manager
    // set or replaced later is the one used. Without one, or with nothing to undo, the action does
    // nothing.
    addAction(QStringLiteral("undo:"), [this](const ActionSender&) {
        if (std::shared_ptr<UndoManager> undo = undoManager(); undo && undo->canUndo())
            undo->undo();
    });
    addAction(QStringLiteral("redo:"), [this](const ActionSender&) {
        if (std::shared_ptr<UndoManager> undo = undoManager(); undo && undo->canRedo())
            undo->redo();
    });
}

PlatformDocument::~PlatformDocument()
{
    // The descriptor is a plain int that nothing else closes. After close() this does nothing
    // while heldFile_ is -1.
    releaseFile();
}

bool PlatformDocument::initWithType(const QString& typeName, PlatformDocumentError*)
{
    setFileType(typeName);
    return true;
}

void PlatformDocument::setFileURL(const QUrl& url)
{
    // The same URL again sends no signal. A new one changes the name alone: diskState_ still
    // describes the earlier file until the caller runs rememberFileOnDisk or acceptOwnChangeTime,
    // as writeKept and followMovedFile do.
    if (url == fileURL_)
        return;
    fileURL_ = url;
    emit displayNameChanged();
    synchronizeWindowTitles();
}

void PlatformDocument::setFileType(const QString& typeName)
{
    fileType_ = typeName;
}

QString PlatformDocument::displayName() const
{
    if (!fileURL_.isEmpty()) {
        const QFileInfo info(fileURL_.toLocalFile());
        // Only the last extension goes: "report.tar.gz" is shown as "report.tar". For ".profile"
        // nothing would be left, so the whole file name is shown.
        const QString name = info.completeBaseName();
        return name.isEmpty() ? info.fileName() : name;
    }
    return untitledName();
}

QString PlatformDocument::untitledName() const
{
    // Chosen at the first call and kept from then on, so the name doesn't change between calls.
    // The first document asked is "Untitled", the next "Untitled 2"; there is no "Untitled 1".
    if (untitledName_.isEmpty()) {
        const int number = nextUntitledNumber++;
        untitledName_ = tr("Untitled");
        if (number >= 2)
            untitledName_ += QLatin1Char(' ') + QString::number(number);
    }
    return untitledName_;
}

void PlatformDocument::resetUntitledNumbering()
{
    // Names already given stay as they are, so a document named before the reset can share its
    // name with one named after it.
    nextUntitledNumber = 1;
}

bool PlatformDocument::readFromURL(
    const QUrl& url, const QString& ofType, PlatformDocumentError* error)
{
    if (!url.isLocalFile()) {
        setError(error,
            fileError(PlatformDocumentError::fileReadUnknownError, url.toString(),
                tr("The document couldn't be opened because its location is not a file.")));
        return false;
    }
    const QString path = url.toLocalFile();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        setError(error, readError(path, file));
        return false;
    }
    const bool read = readFromDevice(file, ofType, error);
    // A reader given only part of a file may blame its contents. When the device itself failed,
    // that is the real cause, and its error replaces the one the reader set.
    if (!read && file.error() != QFileDevice::NoError) {
        setError(error, readError(path, file));
        return false;
    }
    return read;
}

bool PlatformDocument::readFromDevice(
    QIODevice& file, const QString& ofType, PlatformDocumentError* error)
{
    const QByteArray data = file.readAll();
    auto* device = qobject_cast<QFileDevice*>(&file);
    // Returns without filling in error: readFromURL sees the device's state and describes the
    // failure from there. Devices that are not a QFileDevice have no such state to ask for.
    if (device && device->error() != QFileDevice::NoError)
        return false;
    return readFromData(data, ofType, error);
}

bool PlatformDocument::readFromData(const QByteArray&, const QString&, PlatformDocumentError* error)
{
    // This class knows no file format, so reading that reaches this point fails with the general
    // read error.
    setError(error,
        PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileReadUnknownError));
    return false;
}

QByteArray PlatformDocument::dataOfType(const QString&, PlatformDocumentError* error)
{
    // Knows no format to write either. The empty result is what writeToDevice takes as a failure.
    setError(error,
        PlatformDocumentError(
            PlatformDocumentError::cocoaDomain, PlatformDocumentError::fileWriteUnknownError));
    return {};
}

bool PlatformDocument::writeToURL(
    const QUrl& url, const QString& ofType, SaveOperationType, PlatformDocumentError* error)
{
    if (!url.isLocalFile()) {
        setError(error,
            fileError(PlatformDocumentError::fileWriteUnsupportedSchemeError, url.toString(),
                tr("The document couldn't be saved because its location is not a file.")));
        return false;
    }
    const QString path = url.toLocalFile();
    // The new contents go to a temporary file beside the old one, which replaces it only once
    // the whole of it is written. A name too long for its temporary file is written under a
    // short one first, which then takes the name.
    const QString staging
        = needsShortTemporaryName(path) ? shortTemporaryNameBeside(path) : QString();
    const std::unique_ptr<QSaveFile> saveFile = createSaveFile(staging.isEmpty() ? path : staging);
    QSaveFile& file = *saveFile;
    // Without the fallback, a folder that refuses the temporary file makes the save fail. With it,
    // the old file would be overwritten directly, and a failure halfway would leave it damaged.
    file.setDirectWriteFallback(false);
    const QString folder = QFileInfo(path).absolutePath();
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, writeError(path, file, isReadOnlyVolume(folder)));
        return false;
    }
    // Done while the temporary file is still empty, so that the contents are written under the
    // group and mode of the old file.
    takeOwnershipOf(path, file.handle());
    PlatformDocumentError contentsError;
    // A value left over from an earlier call, such as EFBIG, would otherwise be taken for this
    // write's failure.
    errno = 0;
    if (!writeToDevice(file, ofType, &contentsError)) {
        // Taken at once, before building the error makes calls that change errno, and while the
        // file is still open so that its size can be read.
        const bool tooLarge = stoppedBySizeLimit(errno, file.handle());
        // A device that failed, a short write (no error) or a writer's bare status is told by
        // the device's state; a failure of the contents themselves stands as it is.
        PlatformDocumentError failure = contentsError;
        if (file.error() != QFileDevice::NoError || failure.isNull()
            || (failure.domain() == PlatformDocumentError::osStatusDomain
                && !failure.hasDescription()))
            failure = incompleteWriteError(
                path, file, bytesAvailableInFolder(folder), isReadOnlyVolume(folder), tooLarge);
        // Cancelling sets an error on the file itself, which is why the failure was described
        // first. The temporary file is then discarded and the old file stays in place.
        file.cancelWriting();
        setError(error, failure);
        return false;
    }
    // The file written over is let go on another thread.
    const ReplacedFileRelease replaced(path);
    // What is still to reach the file is written first, so that its failure is told apart
    // from the commit's.
    errno = 0;
    if (!file.flush()) {
        const bool tooLarge = stoppedBySizeLimit(errno, file.handle());
        setError(error,
            incompleteWriteError(
                path, file, bytesAvailableInFolder(folder), isReadOnlyVolume(folder), tooLarge));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        // A commit can also fail for lack of space, so that is looked at before the general
        // reasons. Unknown free space, -1, goes to the general ones.
        const qint64 available = bytesAvailableInFolder(folder);
        const bool readOnly = isReadOnlyVolume(folder);
        setError(error,
            available >= 0 && available < kFullVolumeBytes
                ? incompleteWriteError(path, file, available, readOnly)
                : writeError(path, file, readOnly));
        return false;
    }
    if (!staging.isEmpty()
        && ::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData())
            != 0) {
        // Copied before QFile::remove can change it. The contents were already committed under the
        // short name, so that file has to be removed by hand, or a stray copy would stay in the
        // folder.
        const int renameErrno = errno;
        QFile::remove(staging);
        setError(error,
            fileError(PlatformDocumentError::fileWriteUnknownError, path,
                tr("The file \"%1\" couldn't be saved.").arg(QFileInfo(path).fileName()),
                QString::fromLocal8Bit(std::strerror(renameErrno))));
        return false;
    }
    return true;
}

std::unique_ptr<QSaveFile> PlatformDocument::createSaveFile(const QString& path) const
{
    return std::make_unique<WritebackSaveFile>(path);
}

qint64 PlatformDocument::bytesAvailableInFolder(const QString& folder) const
{
    const QStorageInfo volume(folder);
    // The value -1 stands for unknown, which callers keep apart from zero, a truly full volume.
    return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : -1;
}

bool PlatformDocument::isReadOnlyVolume(const QString& folder) const
{
    struct statvfs volume;
    // When the volume can't be examined the answer is false, and writeError goes on to its tests
    // for permission.
    return ::statvfs(QFile::encodeName(folder).constData(), &volume) == 0
        && (volume.f_flag & ST_RDONLY) != 0;
}

bool PlatformDocument::writeToDevice(
    QIODevice& file, const QString& ofType, PlatformDocumentError* error)
{
    const QByteArray data = dataOfType(ofType, error);
    // An empty result is the one sign of failure here, so a format must produce at least one byte
    // even for a document without contents. Whatever dataOfType put in error is passed on.
    if (data.isEmpty())
        return false;
    // Fewer bytes accepted than offered is a failure even when the device reports no error.
    // Clearing error makes writeToURL describe the device's state instead.
    if (file.write(data) != data.size()) {
        // The file's own error tells the caller what went wrong.
        if (error)
            *error = PlatformDocumentError();
        return false;
    }
    return true;
}

void PlatformDocument::saveToURL(const QUrl& url, const QString& ofType,
    SaveOperationType forSaveOperation, Completion completionHandler)
{
    auto keep = weak_from_this().lock();
    // A file moved away by another program is saved where it went.
    QUrl target = url;
    // Only a save to the document's own URL follows a move; a place chosen in a save panel is
    // taken as it is. When followMovedFile succeeds it has already changed fileURL_, which then
    // gives the new target.
    if ((forSaveOperation == SaveOperation || forSaveOperation == AutosaveInPlaceOperation)
        && url == fileURL_ && followMovedFile())
        target = fileURL_;
    checkBeforeWriting(target, forSaveOperation, completionHandler,
        [this, keep, target, ofType, forSaveOperation, completionHandler] {
            write(target, ofType, forSaveOperation, completionHandler);
        });
}

void PlatformDocument::checkBeforeWriting(const QUrl& url, SaveOperationType operation,
    Completion completion, std::function<void()> proceed)
{
    // Save To and autosaving elsewhere write a copy, not the document's file, so no question is
    // asked for them. A URL that isn't a file goes on too, and writeToURL refuses it.
    if (operation == SaveToOperation || operation == AutosaveElsewhereOperation
        || !url.isLocalFile()) {
        proceed();
        return;
    }
    const QString path = canonicalPath(url);
    auto keep = weak_from_this().lock();
    const bool automatic = operation == AutosaveInPlaceOperation;
    // Last: the owner and group of the file written over.
    auto ownership = [this, keep, path, automatic, completion, proceed] {
        // Nothing is lost when there is no file yet or when its owner and group can be given to
        // the new one, so the save goes ahead unasked.
        if (!QFileInfo(path).isFile() || canKeepOwnership(path)) {
            proceed();
            return;
        }
        const DiskState now = diskStateOf(path);
        // Once the user has declined for this state of the file, later autosaves give up quietly
        // instead of putting the same question again. A save on purpose still asks, and so does an
        // autosave after the file has changed once more.
        if (automatic && now == declinedDiskState_) {
            complete(completion, cancelled());
            return;
        }
        Alert alert;
        alert.messageText
            = tr("The file \"%1\" belongs to another user or group.").arg(displayName());
        alert.informativeText = tr("If you save it, the new file is yours: its owner and "
                                   "group may no longer be able to change it.");
        alert.buttons = {tr("Save Anyway"), tr("Cancel")};
        AppKitServices::alerts().beginSheet(alert, windowForSheet(),
            [this, keep, now, completion, proceed](AlertResult result) {
                if (result.response == AlertResponse::FirstButton) {
                    proceed();
                    return;
                }
                // The question about a changed file may already have been answered with Save
                // Anyway and have kept the other program's version. No write follows now, so that
                // version is dropped again.
                forgetVersionBeforeWriting();
                // The state from before the sheet opened is stored, not a fresh one, so a change
                // made while the sheet was up brings the question back.
                declinedDiskState_ = now;
                complete(completion, cancelled());
            });
    };
    // The question about a changed file comes first and hands over to the one about ownership; a
    // save can meet both. For a file that isn't the document's own, diskState_ says nothing, so
    // only ownership is looked at.
    if (!isOwnFile(url) || !fileChangedOnDisk()) {
        ownership();
        return;
    }
    // Another program wrote the file since this document read or wrote it.
    const DiskState now = diskStateOf(path);
    // An autosave declined for this very state doesn't ask again.
    if (automatic && now == declinedDiskState_) {
        complete(completion, cancelled());
        return;
    }
    Alert alert;
    alert.messageText
        = tr("The file for the document \"%1\" has been changed by another application.")
              .arg(displayName());
    alert.informativeText = tr("It changed after you opened or last saved it. Save Anyway "
                               "replaces those changes with yours; Revert reads the file as it "
                               "is now, and your changes are lost.");
    alert.buttons = {tr("Save Anyway"), tr("Revert"), tr("Cancel")};
    AppKitServices::alerts().beginSheet(alert, windowForSheet(),
        [this, keep, path, now, completion, ownership](AlertResult result) {
            switch (result.response) {
            case AlertResponse::FirstButton: {
                // The other program's version stays among the kept versions, once the write
                // happens.
                const std::optional<DocumentVersions::Version> theirs
                    = DocumentVersions::keep(path);
                // Only a version newly made here is remembered, because giving up the save later
                // removes it. One that was there before must survive that. If keeping fails, the
                // save still goes on, as the user chose.
                versionBeforeWriting_ = theirs && theirs->made ? theirs->path : QString();
                ownership();
                return;
            }
            case AlertResponse::SecondButton: {
                PlatformDocumentError error;
                if (!revertToContentsOfURL(fileURL_, fileType_, &error))
                    presentError(error);
                // Reverting saves nothing, so the save ends as cancelled even when the reading
                // worked. canCloseDocument then finds the document unedited and lets it close.
                complete(completion, cancelled());
                return;
            }
            default:
                declinedDiskState_ = now;
                complete(completion, cancelled());
                return;
            }
        });
}

void PlatformDocument::write(const QUrl& url, const QString& ofType,
    SaveOperationType forSaveOperation, Completion completionHandler)
{
    auto keep = weak_from_this().lock();
    PlatformDocumentError error;
    // No save writes over the opened file before it is kept. The write replaces the file with
    // a new one, so the version may be the old file itself.
    const QString keptFor = versionKeptFor_, pending = pendingVersion_;
    QString made;
    // Passing made does two things: it permits a link instead of a copy, and it reports whether a
    // new version was created, which a failed write has to remove again.
    if (keepOpenedVersion(url, &error, &made)) {
        writeKept(url, ofType, forSaveOperation, completionHandler, {keptFor, pending, made});
        return;
    }
    // An autosave neither writes over an unkept version nor asks about it. It ends with the error,
    // and the caller scheduled by scheduleAutosave puts the changes in the autosave folder
    // instead.
    if (forSaveOperation == AutosaveInPlaceOperation) {
        forgetVersionBeforeWriting();
        complete(completionHandler, error);
        return;
    }
    // A save on purpose asks first.
    Alert alert;
    alert.messageText = tr("The document \"%1\" as it was opened or last saved couldn't be kept "
                           "among its versions.")
                            .arg(displayName());
    const QString reason = error.localizedFailureReason();
    alert.informativeText = (reason.isEmpty() ? QString() : reason + QLatin1Char(' '))
        + tr("If you save it anyway, that version is replaced by your changes and can't be "
             "brought back.");
    alert.buttons = {tr("Save Anyway"), tr("Cancel")};
    AppKitServices::alerts().beginSheet(alert, windowForSheet(),
        [this, keep, url, ofType, forSaveOperation, completionHandler](AlertResult result) {
            if (result.response == AlertResponse::FirstButton) {
                // The failed attempt left both members as they were, so their current values are
                // the ones to go back to, and there is no new version to remove.
                writeKept(url, ofType, forSaveOperation, completionHandler,
                    {versionKeptFor_, pendingVersion_, {}});
                return;
            }
            forgetVersionBeforeWriting();
            complete(completionHandler, cancelled());
        });
}

// Does the write itself and then brings the document's state in line with the result. kept holds
// what must be undone on failure: the earlier versionKeptFor_ and pendingVersion_, and the path of
// a version made for this save, empty if none was.
void PlatformDocument::writeKept(const QUrl& url, const QString& ofType,
    SaveOperationType forSaveOperation, Completion completionHandler, const Kept& kept)
{
    const QString& madeVersion = kept.made;
    auto keep = weak_from_this().lock();
    PlatformDocumentError error;
    // Asked before the write, because setFileURL below makes any target of a Save As the
    // document's own file.
    const bool wasOwnFile = isOwnFile(url);
    // The held file would otherwise be the last to let the replaced file go.
    if (wasOwnFile)
        releaseFile();
    const bool written = writeToURL(url, ofType, forSaveOperation, &error);
    if (!written) {
        // Nothing was saved, so nothing is kept for it: the file is still there as it was.
        DocumentVersions::forget(madeVersion);
        // With the markers back at their earlier values, the next save tries again to keep the
        // opened version instead of believing it was done.
        versionKeptFor_ = kept.keptFor;
        pendingVersion_ = kept.pending;
        forgetVersionBeforeWriting();
        if (wasOwnFile)
            holdFile();
        // A version that was a second name of the file changed its change time.
        if (!madeVersion.isEmpty() && wasOwnFile)
            acceptOwnChangeTime(canonicalPath(fileURL_));
    }
    // After a successful write this forgets only the name, so the other program's version stays
    // among the kept ones. After a failed write the version has already been removed.
    versionBeforeWriting_.clear();
    if (written) {
        // A writer may succeed and still leave something in error. Callers read a null error as
        // saved, so it is emptied here.
        error = PlatformDocumentError();
        // The first three operations make url the document's file and its contents the saved
        // state. The other two write a copy and leave the file, its type and the edited state
        // alone.
        switch (forSaveOperation) {
        case SaveOperation:
        case SaveAsOperation:
        case AutosaveInPlaceOperation:
            setFileType(ofType);
            // What was kept of the file written over is now an earlier version; the first of
            // this opening is offered while it is kept.
            if (wasOwnFile && !pendingVersion_.isEmpty()
                && (keptVersion_.isEmpty() || !QFileInfo(keptVersion_).isFile()))
                keptVersion_ = pendingVersion_;
            pendingVersion_.clear();
            // A state saved on purpose is kept at the next edit, or before the next write
            // over it.
            if (forSaveOperation != AutosaveInPlaceOperation) {
                // Autosaves don't clear these markers, so a run of them keeps one version: the
                // document as opened or last saved on purpose. After a save on purpose, that new
                // state is due to be kept in its turn.
                versionKeptFor_.clear();
                versionTriedFor_.clear();
                // The kept version belongs to the file the document had before, and must not be
                // offered when reverting the new one.
                if (!wasOwnFile)
                    keptVersion_.clear();
            }
            // The URL is set first because rememberFileOnDisk examines whatever fileURL_ names. In
            // the other order the old file would be recorded, and the next save would compare the
            // new file with it and report a change by another program.
            setFileURL(url);
            setFileModificationDate(QFileInfo(url.toLocalFile()).lastModified());
            rememberFileOnDisk();
            updateChangeCount(ChangeCleared);
            // The file holds all of it now.
            discardAutosavedCopy();
            // Autosaves don't count as the user's use of the file and leave the recent documents
            // alone.
            if (forSaveOperation != AutosaveInPlaceOperation) {
                if (PlatformDocumentController* documents = PlatformDocumentController::shared())
                    documents->noteNewRecentDocument(this);
            }
            break;
        case AutosaveElsewhereOperation:
            // The changes are kept in a copy but not in the document's file, so autosaving has
            // nothing more to do while the document still counts as edited.
            updateChangeCount(ChangeAutosaved);
            break;
        case SaveToOperation:
            break;
        }
    } else if (error.isNull()) {
        // A writer that fails without saying why gets a general error, since completing with a
        // null one would be read as success.
        error = fileError(PlatformDocumentError::fileWriteUnknownError, url.toLocalFile(),
            tr("The document \"%1\" couldn't be saved.").arg(displayName()));
    }
    complete(completionHandler, error);
}

void PlatformDocument::forgetVersionBeforeWriting()
{
    // For saves given up or failed after the other program's version was kept: the file itself was
    // not replaced, so that extra version isn't needed.
    DocumentVersions::forget(versionBeforeWriting_);
    versionBeforeWriting_.clear();
}

PlatformDocument::DiskState PlatformDocument::diskStateOf(const QString& path)
{
    DiskState state;
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    // Set only after stat has succeeded, so a missing or unreachable file gives a state with known
    // still false. stat follows links, and the state is that of the file behind them.
    state.known = true;
    state.device = quint64(st.st_dev);
    state.inode = quint64(st.st_ino);
    state.size = qint64(st.st_size);
    // Whole seconds and the rest go into one count, so two writes within one second still differ:
    // 5 seconds and 250 nanoseconds give 5000000250.
    state.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // A program can set the modification time back; the change time it cannot.
    state.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return state;
}

void PlatformDocument::rememberFileOnDisk()
{
    // Run after each read or write of the document's own file; a later difference from this state
    // counts as another program's change. The state must be taken before holdFile, which compares
    // against it. An earlier refusal lapses, as it applied to the file as it was then.
    diskState_ = diskStateOf(canonicalPath(fileURL_));
    declinedDiskState_ = DiskState();
    holdFile();
}

void PlatformDocument::holdFile()
{
    releaseFile();
    if (!diskState_.known)
        return;
    // O_PATH gives a handle on the file without opening its contents, so no read permission is
    // needed, and O_CLOEXEC keeps it from programs started later. O_NOFOLLOW matters if a link has
    // taken the name since: the link itself is opened, and the comparison below rejects it.
    const int fd = ::open(
        QFile::encodeName(canonicalPath(fileURL_)).constData(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
    struct stat st;
    // The name may have passed to another file between the examination and the open. Holding that
    // one would let followMovedFile trail the wrong file, so device and inode must match.
    if (fd >= 0
        && (::fstat(fd, &st) != 0 || quint64(st.st_dev) != diskState_.device
            || quint64(st.st_ino) != diskState_.inode)) {
        ::close(fd);
        return;
    }
    // If the open failed this stores -1, which means that no file is held, and moves are then not
    // followed.
    heldFile_ = fd;
}

void PlatformDocument::releaseFile()
{
    if (heldFile_ >= 0)
        ::close(heldFile_);
    // The system may give the same number to the next file opened, so a second release must not
    // close it again.
    heldFile_ = -1;
}

// Finds where the file went when its name has disappeared, and moves the URL and all path-based
// bookkeeping there. Returns false without changing anything if no file is held, the old name
// still exists, or the new place can't be confirmed.
bool PlatformDocument::followMovedFile()
{
    if (heldFile_ < 0 || !diskState_.known || !fileURL_.isLocalFile())
        return false;
    const QString path = canonicalPath(fileURL_);
    struct stat st;
    // Something under the old name is written over or asked about, never followed away from.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT)
        return false;
    // On Linux this link shows the current path of the open file, which follows renames within the
    // file system.
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(heldFile_);
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    // readlink neither ends the text with a zero nor reports that it was cut. A result that fills
    // all 4096 bytes may be incomplete and is refused.
    if (length <= 0 || length >= target.size())
        return false;
    target.truncate(length);
    struct stat held, there;
    // A file deleted is named "… (deleted)" there: only a name that leads to the file is taken.
    if (::fstat(heldFile_, &held) != 0 || ::stat(target.constData(), &there) != 0
        || held.st_dev != there.st_dev || held.st_ino != there.st_ino || !S_ISREG(there.st_mode))
        return false;
    const QString moved = QFile::decodeName(target);
    DocumentVersions::follow(path, moved, {&keptVersion_, &pendingVersion_});
    // These markers are compared by path. Left at the old name, they would make the file look as
    // if it had not been kept, and the next edit or save would keep another version.
    if (versionKeptFor_ == path)
        versionKeptFor_ = moved;
    if (versionTriedFor_ == path)
        versionTriedFor_ = moved;
    setFileURL(QUrl::fromLocalFile(moved));
    // The move itself changes the file's change time; its contents are what they were.
    acceptOwnChangeTime(moved);
    return true;
}

void PlatformDocument::acceptOwnChangeTime(const QString& path)
{
    if (!diskState_.known)
        return;
    const DiskState now = diskStateOf(path);
    // Only a difference in the change time alone is accepted. If size, modification time or
    // identity differ as well, the old state stays, so that fileChangedOnDisk goes on reporting
    // the change.
    if (now.known && now.device == diskState_.device && now.inode == diskState_.inode
        && now.size == diskState_.size && now.modifiedNs == diskState_.modifiedNs)
        diskState_ = now;
}

bool PlatformDocument::fileChangedOnDisk() const
{
    // Without a recorded state there is nothing to compare with, and the file counts as unchanged.
    if (!diskState_.known)
        return false;
    const DiskState now = diskStateOf(canonicalPath(fileURL_));
    // A file that is gone is written anew.
    return now.known && now != diskState_;
}

bool PlatformDocument::revertToContentsOfURL(
    const QUrl& url, const QString& ofType, PlatformDocumentError* error)
{
    // Asked before reading, because rememberFileOnDisk below records the new state and would make
    // the answer false.
    const bool readAnew = isOwnFile(url) && fileChangedOnDisk();
    if (!readFromURL(url, ofType, error))
        return false;
    setFileModificationDate(QFileInfo(url.toLocalFile()).lastModified());
    // When a kept version is read, url is not the document's file, and the recorded state must go
    // on describing the real file.
    if (isOwnFile(url)) {
        rememberFileOnDisk();
        // Another program's file, read anew, is kept as the opened file is.
        if (readAnew) {
            versionKeptFor_.clear();
            versionTriedFor_.clear();
        }
    }
    // Right for the document's own file. revertToKeptVersion marks the document as edited again
    // afterwards, since its file holds something else.
    updateChangeCount(ChangeCleared);
    emit reverted();
    return true;
}

QStringList PlatformDocument::writableTypesForSaveOperation(SaveOperationType) const
{
    return DocumentTypes::writableTypeNames();
}

QString PlatformDocument::fileNameExtensionForType(const QString& typeName, SaveOperationType) const
{
    return DocumentTypes::fileNameExtension(typeName);
}

QString PlatformDocument::fileTypeForSaving() const
{
    const QStringList writable = writableTypesForSaveOperation(SaveAsOperation);
    // A document can be of a type that is readable but not writable. The first writable type is
    // used for it then; if there is none at all, its own type is returned.
    if (writable.contains(fileType_))
        return fileType_;
    return writable.isEmpty() ? fileType_ : writable.front();
}

bool PlatformDocument::isOwnFile(const QUrl& url) const
{
    const QString path = canonicalPath(url);
    // Paths are compared with links resolved, so a file reached through a symbolic link is still
    // the document's own. A document without a file has an empty path and matches nothing.
    return !path.isEmpty() && path == canonicalPath(fileURL_);
}

// Returns true when the target may be written over, which includes having nothing to keep. False
// means that a version was due and couldn't be made; the markers are then unchanged.
bool PlatformDocument::keepOpenedVersion(
    const QUrl& target, PlatformDocumentError* error, QString* madeVersion)
{
    if (!isOwnFile(target))
        return true;
    const QString path = canonicalPath(target);
    if (path == versionKeptFor_)
        return true;
    // Gone, or no longer what this document read or wrote: there is nothing of it to keep.
    if (!QFileInfo(path).isFile() || fileChangedOnDisk()) {
        // Marked as kept although nothing was stored, so that it isn't looked at again. Another
        // program's contents are dealt with by the question in checkBeforeWriting.
        versionKeptFor_ = path;
        return true;
    }
    QString reason;
    // A link is enough only just before a save, which puts a new file in place of the old one. At
    // an edit the file stays where it is and another program could still write into it, and
    // through a link that would change the version too, so a copy is made.
    const std::optional<DocumentVersions::Version> version = DocumentVersions::keep(path, &reason,
        madeVersion ? DocumentVersions::Keeping::LinkBeforeReplacing
                    : DocumentVersions::Keeping::Copy);
    if (!version) {
        setError(error,
            fileError(PlatformDocumentError::fileWriteUnknownError, path,
                tr("The document \"%1\" couldn't be saved automatically because a copy of it "
                   "as it was opened couldn't be kept.")
                    .arg(displayName()),
                reason));
        return false;
    }
    versionKeptFor_ = path;
    // Not yet offered for reverting: it is the same as the file until a write replaces that.
    // writeKept then moves it to keptVersion_.
    pendingVersion_ = version->path;
    // The caller may remove only what this save created, so a version that already existed is not
    // reported.
    if (madeVersion && version->made)
        *madeVersion = version->path;
    return true;
}

void PlatformDocument::keepVersionBeforeEditing()
{
    if (closed_ || !fileURL_.isLocalFile())
        return;
    // Asked at every edit: once the file's version is kept or tried, there is nothing to do.
    QString path = canonicalPath(fileURL_);
    const auto done = [this](const QString& file) {
        return file == versionKeptFor_ || file == versionTriedFor_;
    };
    if (done(path))
        return;
    if (followMovedFile()) {
        path = canonicalPath(fileURL_);
        if (done(path))
            return;
    }
    // Set before the attempt, so that a failure isn't repeated at every keystroke. versionKeptFor_
    // stays unset in that case, and the next save tries again and can report it.
    versionTriedFor_ = path;
    // Only where a save can replace the file; a failure here is asked about by the save.
    if (::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0)
        return;
    // With no place for a new version's path, this makes a copy and not a link; with no place for
    // the error, a failure stays silent here.
    keepOpenedVersion(fileURL_, nullptr);
}

QUrl PlatformDocument::keptVersionURL() const
{
    // The version is looked for on disk at each call, since it may have been removed after it was
    // kept.
    if (keptVersion_.isEmpty() || fileURL_.isEmpty() || !QFileInfo(keptVersion_).isFile())
        return {};
    return QUrl::fromLocalFile(keptVersion_);
}

bool PlatformDocument::revertToKeptVersion(const QUrl& version, PlatformDocumentError* error)
{
    // The revert sets the modification date to that of the version. The document still belongs to
    // its own file, so that file's date is put back afterwards.
    const QDateTime modified = fileModificationDate_;
    // The version is of the kind the file was when it was kept, which a save may have changed.
    QString type = fileType_;
    if (PlatformDocumentController* documents = PlatformDocumentController::shared()) {
        const QString kept = documents->typeForContentsOfURL(version, nullptr);
        if (!kept.isEmpty())
            type = kept;
    }
    if (!revertToContentsOfURL(version, type, error))
        return false;
    setFileModificationDate(modified);
    // Must follow the revert, which clears the edited state. The contents now differ from the
    // file, and no number of undo steps leads back to the saved ones.
    updateChangeCount(ChangeReadOtherContents);
    return true;
}

bool PlatformDocument::autosavesInPlace() const
{
    // Off here, which makes autosave and scheduleAutosave do nothing and lets closing an edited
    // document ask the user.
    return false;
}

QString PlatformDocument::autosavingFileType() const
{
    return fileType_;
}

void PlatformDocument::autosave(Completion completionHandler)
{
    // Nothing to do also completes without an error, so a null error from here doesn't prove that
    // anything was written. The type is tested against the operation that would follow, with or
    // without a file.
    if (!hasUnautosavedChanges() || !autosavesInPlace()
        || !writableTypesForSaveOperation(
            fileURL_.isEmpty() ? AutosaveElsewhereOperation : AutosaveInPlaceOperation)
                .contains(autosavingFileType())) {
        if (completionHandler)
            completionHandler(PlatformDocumentError());
        return;
    }
    if (!fileURL_.isEmpty()) {
        saveToURL(
            fileURL_, autosavingFileType(), AutosaveInPlaceOperation, std::move(completionHandler));
        return;
    }
    // A document without a file is kept in the autosave folder until it has one.
    autosaveElsewhere(std::move(completionHandler));
}

void PlatformDocument::autosaveElsewhere(Completion completionHandler)
{
    // One copy serves the document until it is discarded; each autosave writes over the last. If
    // creating it fails, autosavedCopy_ stays null and the next autosave tries again.
    if (!autosavedCopy_) {
        QString reason;
        autosavedCopy_ = AutosavedCopy::create(
            fileNameExtensionForType(autosavingFileType(), AutosaveElsewhereOperation), &reason);
        if (!autosavedCopy_) {
            complete(completionHandler,
                fileError(PlatformDocumentError::fileWriteUnknownError, AutosavedCopy::folder(),
                    tr("The document \"%1\" couldn't be saved automatically.").arg(displayName()),
                    reason));
            return;
        }
    }
    saveToURL(QUrl::fromLocalFile(autosavedCopy_->path()), autosavingFileType(),
        AutosaveElsewhereOperation, std::move(completionHandler));
}

QUrl PlatformDocument::autosavedContentsFileURL() const
{
    if (!autosavedCopy_ || !QFileInfo(autosavedCopy_->path()).isFile())
        return {};
    return QUrl::fromLocalFile(autosavedCopy_->path());
}

void PlatformDocument::adoptAutosavedCopy(std::shared_ptr<AutosavedCopy> copy)
{
    // Adopting the copy already held must stop here, because discarding it first would delete the
    // contents it stands for.
    if (autosavedCopy_ == copy)
        return;
    discardAutosavedCopy();
    autosavedCopy_ = std::move(copy);
}

void PlatformDocument::discardAutosavedCopy()
{
    if (!autosavedCopy_)
        return;
    autosavedCopy_->remove();
    autosavedCopy_.reset();
}

void PlatformDocument::scheduleAutosave()
{
    if (closed_ || !autosavesInPlace())
        return;
    DelayedCalls& calls = AppKitServices::delayedCalls();
    // Armed by the first change after a save, so that no change waits longer than the delay.
    if (calls.isPending(this, kAutosaveSelector, nullptr))
        return;
    calls.perform(static_cast<QObject*>(this), kAutosaveSelector, nullptr, autosaveDelay, [this] {
        if (closed_)
            return;
        // The autosave may wait for the answer to a sheet, and this reference keeps the document
        // alive until its callbacks have run.
        auto keep = weak_from_this().lock();
        autosave([this, keep](const PlatformDocumentError& error) {
            if (error.isNull())
                return;
            // A save in place that did not go ahead (declined, or the file cannot be written):
            // the changes are kept elsewhere meanwhile.
            if (!closed_ && !fileURL_.isEmpty() && hasUnautosavedChanges()) {
                autosaveElsewhere([this, keep](const PlatformDocumentError& kept) {
                    if (!kept.isNull())
                        presentError(kept);
                });
            }
            // Runs whether or not a copy was started above. A declined save arrives here as
            // user-cancelled, which presentError leaves out, so the user sees real failures only.
            presentError(error);
        });
    });
}

void PlatformDocument::updateChangeCount(int change)
{
    // Edits first get the opened version kept and an autosave armed; the counting follows in the
    // second switch. ChangeDiscardable is a flag added to the kind of change, and is masked off so
    // that such a change counts like any other.
    switch (change & ~ChangeDiscardable) {
    case ChangeDone:
    case ChangeRedone:
    case ChangeUndone:
    case ChangeReadOtherContents:
        keepVersionBeforeEditing();
        scheduleAutosave();
        break;
    default:
        break;
    }
    switch (change & ~ChangeDiscardable) {
    case ChangeDone:
        unautosaved_ = true;
        // After undoing past the saved state, a new edit discards the redo steps that led back to
        // it. From a saved document, one undo gives -1; a new edit gives 0 but sets the
        // unreachable mark, so the document stays edited although the count is zero.
        setEditedState(changeCount_ + 1, savedStateUnreachable_ || changeCount_ < 0);
        break;
    case ChangeRedone:
        unautosaved_ = true;
        // Redoing walks back towards the saved state and loses nothing: from -1 it reaches 0, and
        // the document is unedited again unless the unreachable mark was already set.
        setEditedState(changeCount_ + 1, savedStateUnreachable_);
        break;
    case ChangeUndone:
        unautosaved_ = true;
        setEditedState(changeCount_ - 1, savedStateUnreachable_);
        break;
    case ChangeReadOtherContents:
        unautosaved_ = true;
        // The count stays, but the saved state can't be reached by undo or redo, so the document
        // is edited whatever the count becomes until it is cleared.
        setEditedState(changeCount_, true);
        break;
    case ChangeCleared:
        unautosaved_ = false;
        setEditedState(0, false);
        break;
    case ChangeAutosaved:
        unautosaved_ = false;
        break;
    default:
        break;
    }
}

bool PlatformDocument::isDocumentEdited() const
{
    return savedStateUnreachable_ || changeCount_ != 0;
}

void PlatformDocument::setEditedState(int count, bool unreachable)
{
    // Read before the members change. Observers hear only when the answer flips: going from 1 to 2
    // is silent, going from 0 to 1 or back is not.
    const bool was = isDocumentEdited();
    changeCount_ = count;
    savedStateUnreachable_ = unreachable;
    if (isDocumentEdited() != was) {
        emit documentEditedChanged(isDocumentEdited());
        synchronizeWindowTitles();
    }
}

void PlatformDocument::makeWindowControllers() { }

void PlatformDocument::addWindowController(std::shared_ptr<PlatformWindowController> controller)
{
    if (!controller)
        return;
    // A controller added twice would be shown and closed twice, so a repeat is ignored.
    for (const auto& existing : windowControllers_) {
        if (existing == controller)
            return;
    }
    windowControllers_.push_back(controller);
    controller->setDocument(this);
}

void PlatformDocument::removeWindowController(PlatformWindowController* controller)
{
    for (auto it = windowControllers_.begin(); it != windowControllers_.end(); ++it) {
        if (it->get() == controller) {
            // Erasing may drop the last reference to the controller, so a copy keeps it alive for
            // the calls below. The erase also spoils the iterator, which is why the method returns
            // straight after.
            auto kept = *it;
            windowControllers_.erase(it);
            // The controller may already belong to another document, and that link must not be
            // cut.
            if (kept->document() == this)
                kept->setDocument(nullptr);
            return;
        }
    }
}

void PlatformDocument::showWindows()
{
    // Works on a copy, so that a controller added or removed while a window is being shown doesn't
    // upset the loop.
    const auto controllers = windowControllers_;
    for (const auto& controller : controllers)
        controller->showWindow();
}

QWidget* PlatformDocument::windowForSheet() const
{
    // The first controller that has a window provides it. Before windows are made, or after the
    // last is gone, the result is null.
    for (const auto& controller : windowControllers_) {
        if (QWidget* window = controller->window())
            return window;
    }
    return nullptr;
}

void PlatformDocument::close()
{
    if (closed_)
        return;
    // Set before anything else, so that a call coming back through a controller or the document
    // controller returns at once. It also stops later edits from arming an autosave or keeping
    // versions.
    closed_ = true;
    releaseFile();
    AppKitServices::delayedCalls().cancelPreviousPerformRequests(this);
    // Closed on purpose: what was not saved is let go.
    discardAutosavedCopy();
    // The controllers that hold this document may let it go below.
    auto keep = weak_from_this().lock();
    // The list is taken out and emptied first, so code that runs while the windows close finds no
    // controllers left here, and the loop isn't disturbed.
    const auto controllers = std::move(windowControllers_);
    windowControllers_.clear();
    for (const auto& controller : controllers) {
        // Detached before closing, so that the controller no longer points at this document while
        // its window goes.
        controller->setDocument(nullptr);
        controller->close();
    }
    if (PlatformDocumentController* documents = PlatformDocumentController::shared())
        documents->removeDocument(this);
    emit closed();
}

void PlatformDocument::canCloseDocument(std::function<void(bool)> completion)
{
    auto finish = [completion](bool shouldClose) {
        if (completion)
            completion(shouldClose);
    };
    if (!isDocumentEdited()) {
        finish(true);
        return;
    }
    // Without a kept copy of the opened file the user is asked, as when not autosaving.
    if (autosavesInPlace() && !fileURL_.isEmpty()
        && writableTypesForSaveOperation(AutosaveInPlaceOperation).contains(autosavingFileType())
        && keepOpenedVersion(fileURL_, nullptr)) {
        auto keep = weak_from_this().lock();
        // An autosaving document is saved on closing instead of asking whether to. The answer
        // comes through finish, possibly much later, if the save has to put up a sheet.
        saveToURL(fileURL_, autosavingFileType(), AutosaveInPlaceOperation,
            [this, keep, finish](const PlatformDocumentError& error) {
                // Saved, or read again from the file (Revert): nothing is left to save.
                if (error.isNull() || !isDocumentEdited()) {
                    finish(true);
                    return;
                }
                // A save that cannot go ahead (declined, or the file cannot be written) leaves
                // the choice to the user, as for any edited document.
                askToSaveBeforeClosing(&error, finish);
            });
        return;
    }
    askToSaveBeforeClosing(nullptr, finish);
}

void PlatformDocument::askToSaveBeforeClosing(
    const PlatformDocumentError* failedAutosave, std::function<void(bool)> finish)
{
    // Only this flag goes into the callback. The error belongs to the caller and may be gone by
    // the time the sheet is answered.
    const bool elsewhere = failedAutosave != nullptr;
    Alert alert;
    alert.messageText
        = tr("Do you want to save the changes made to the document \"%1\"?").arg(displayName());
    alert.informativeText = tr("Your changes will be lost if you don't save them.");
    // A user who has just declined the save needs no explanation; for other failures the reason is
    // put before the usual warning.
    if (elsewhere && !failedAutosave->isUserCancelled()) {
        const PlatformDocumentError shown = willPresentError(*failedAutosave);
        if (shown.hasDescription())
            alert.informativeText
                = shown.localizedDescription() + QLatin1Char(' ') + alert.informativeText;
    }
    alert.buttons = {elsewhere ? tr("Save…") : tr("Save"), tr("Cancel"), tr("Don't Save")};
    auto keep = weak_from_this().lock();
    AppKitServices::alerts().beginSheet(
        alert, windowForSheet(), [this, keep, elsewhere, finish](AlertResult result) {
            // Only a finished save lets the window close. Dismissing the save panel arrives as a
            // cancelled error and so keeps the document open.
            const auto saved
                = [finish](const PlatformDocumentError& error) { finish(error.isNull()); };
            switch (result.response) {
            case AlertResponse::FirstButton:
                // The document's own file has just refused the save or been declined, so a place
                // is asked for instead of trying the same file again.
                if (elsewhere)
                    saveDocumentAs(saved);
                else
                    saveDocument(saved);
                break;
            case AlertResponse::ThirdButton:
                finish(true);
                break;
            default:
                finish(false);
                break;
            }
        });
}

void PlatformDocument::shouldCloseWindowController(
    PlatformWindowController* controller, std::function<void(bool)> completion)
{
    auto keep = weak_from_this().lock();
    if (windowControllers_.size() > 1) {
        // Another window stays open; this one simply goes.
        std::shared_ptr<PlatformWindowController> kept;
        // Takes a strong reference before removeWindowController drops the one in the list, so
        // that the controller still exists when it is told to close.
        for (const auto& c : windowControllers_) {
            if (c.get() == controller)
                kept = c;
        }
        removeWindowController(controller);
        if (kept)
            kept->close();
        if (completion)
            completion(true);
        return;
    }
    canCloseDocument([this, keep, completion](bool shouldClose) {
        // The document closes before the caller hears the answer, and the captured reference keeps
        // it alive through both.
        if (shouldClose)
            close();
        if (completion)
            completion(shouldClose);
    });
}

void PlatformDocument::saveDocument(Completion completion)
{
    // Without a file, or with a type that can be read but not written, the plain Save can't go
    // ahead and the panel asks for a place, where fileTypeForSaving picks the type.
    if (fileURL_.isEmpty() || !writableTypesForSaveOperation(SaveOperation).contains(fileType_)) {
        saveDocumentAs(std::move(completion));
        return;
    }
    saveToURL(
        fileURL_, fileType_, SaveOperation, [this, completion](const PlatformDocumentError& error) {
            if (!error.isNull())
                presentError(error);
            if (completion)
                completion(error);
        });
}

void PlatformDocument::saveDocumentAs(Completion completion)
{
    runSavePanelForSaveOperation(SaveAsOperation, std::move(completion));
}

void PlatformDocument::saveDocumentTo(Completion completion)
{
    // Writes a copy: the document keeps its own file, type and edited state, as writeKept changes
    // none of them for this operation.
    runSavePanelForSaveOperation(SaveToOperation, std::move(completion));
}

void PlatformDocument::runSavePanelForSaveOperation(
    SaveOperationType operation, Completion completion)
{
    // Settled before the panel opens and used for the save whatever name is chosen. It can differ
    // from fileType_ when that type isn't writable.
    const QString type = fileTypeForSaving();
    SavePanelOptions panel;
    const QString extension = fileNameExtensionForType(type, operation);
    if (!extension.isEmpty())
        panel.allowedFileTypes = {extension};
    panel.nameFieldStringValue = displayName();
    if (fileURL_.isLocalFile())
        panel.directoryURL = QUrl::fromLocalFile(QFileInfo(fileURL_.toLocalFile()).absolutePath());
    if (!prepareSavePanel(panel)) {
        if (completion)
            completion(cancelled());
        return;
    }
    auto keep = weak_from_this().lock();
    // The allowed extensions are captured after prepareSavePanel has had the options, so changes
    // made there also apply to the chosen name.
    AppKitServices::fileChooser().beginSaveSheet(panel, windowForSheet(),
        [this, keep, type, operation, allowed = panel.allowedFileTypes, completion](
            const std::optional<QUrl>& chosen) {
            if (!chosen || chosen->isEmpty()) {
                if (completion)
                    completion(cancelled());
                return;
            }
            saveToURL(FileChooser::withAllowedExtension(*chosen, allowed), type, operation,
                [this, completion](const PlatformDocumentError& error) {
                    if (!error.isNull())
                        presentError(error);
                    if (completion)
                        completion(error);
                });
        });
}

bool PlatformDocument::prepareSavePanel(SavePanelOptions&)
{
    return true;
}

void PlatformDocument::revertDocumentToSaved()
{
    if (fileURL_.isEmpty())
        return;
    // A file moved by another program is found first, so that the saved version is read from its
    // new place.
    followMovedFile();
    const QUrl kept = keptVersionURL();
    const bool edited = isDocumentEdited();
    Alert alert;
    if (kept.isEmpty()) {
        alert.messageText
            = tr("Do you want to revert to the most recently saved version of the document "
                 "\"%1\"?")
                  .arg(displayName());
        alert.informativeText = tr("Your current changes will be lost.");
        alert.buttons = {tr("Revert"), tr("Cancel")};
    } else {
        const QString when = QLocale().toString(
            QFileInfo(kept.toLocalFile()).lastModified(), QLocale::ShortFormat);
        alert.messageText = tr("Do you want to revert the document \"%1\"?").arg(displayName());
        alert.informativeText = edited
            ? tr("You can go back to the document as it was opened (saved %1), or to the most "
                 "recently saved version. Your current changes will be lost.")
                  .arg(when)
            : tr("The document as it was opened (saved %1) takes the place of its contents; "
                 "the file keeps its current contents until the document is saved.")
                  .arg(when);
        // The order of the buttons has to match the callback: here the first goes to the opened
        // version and the third, present only with unsaved changes, to the saved one. Without a
        // kept version the first button means the saved one.
        alert.buttons = {tr("Revert to Opened Version"), tr("Cancel")};
        if (edited)
            alert.buttons.append(tr("Revert to Saved"));
    }
    auto keep = weak_from_this().lock();
    AppKitServices::alerts().beginSheet(
        alert, windowForSheet(), [this, keep, kept](AlertResult result) {
            // Asked again because the sheet is answered later.
            if (fileURL_.isEmpty())
                return;
            const bool toKept = !kept.isEmpty() && result.response == AlertResponse::FirstButton;
            const bool toSaved = kept.isEmpty() ? result.response == AlertResponse::FirstButton
                                                : result.response == AlertResponse::ThirdButton;
            if (!toKept && !toSaved)
                return;
            PlatformDocumentError error;
            const bool reverted = toKept ? revertToKeptVersion(kept, &error)
                                         : revertToContentsOfURL(fileURL_, fileType_, &error);
            if (!reverted) {
                // A reader can fail without giving a reason, and presentError shows nothing for a
                // null error, so a general one is put in its place.
                presentError(error.isNull() ? fileError(PlatformDocumentError::fileReadUnknownError,
                                 fileURL_.toLocalFile(),
                                 tr("The document \"%1\" couldn't be reverted.").arg(displayName()))
                                            : error);
            }
        });
}

std::unique_ptr<PlatformDocumentPrintOperation> PlatformDocument::printOperationWithSettings(
    const QVariantMap&, PlatformDocumentError*)
{
    // No operation and no error together mean that there is nothing to print;
    // printDocumentWithSettings then shows nothing and reports false.
    return nullptr;
}

void PlatformDocument::printDocument(const ActionSender&)
{
    printDocumentWithSettings({}, true);
}

std::optional<bool> PlatformDocument::validateMenuItem(UserInterfaceItem& item)
{
    const QString action = item.action();
    if (action == QLatin1String("revertDocumentToSaved:")) {
        if (fileURL_.isEmpty())
            return false;
        // Going back to a kept version makes sense even without unsaved changes, so the item is
        // enabled for either. Its title gains the dots when there is a choice of versions to ask
        // about.
        const bool kept = !keptVersionURL().isEmpty();
        item.setTitle(kept ? tr("Revert…") : tr("Revert to Saved"));
        return isDocumentEdited() || kept;
    }
    // Undo and Redo name the step they take back or do again.
    if (action == QLatin1String("undo:") || action == QLatin1String("redo:")) {
        const bool undoing = action == QLatin1String("undo:");
        std::shared_ptr<UndoManager> undo = undoManager();
        if (!undo) {
            item.setTitle(undoing ? tr("Undo") : tr("Redo"));
            return false;
        }
        item.setTitle(undoing ? undo->undoMenuItemTitle() : undo->redoMenuItemTitle());
        return undoing ? undo->canUndo() : undo->canRedo();
    }
    // No value, as opposed to false, leaves the decision on any other action to the caller.
    return std::nullopt;
}

void PlatformDocument::printDocumentWithSettings(
    const QVariantMap& printSettings, bool showPrintPanel, std::function<void(bool)> completion)
{
    PlatformDocumentError error;
    std::unique_ptr<PlatformDocumentPrintOperation> operation
        = printOperationWithSettings(printSettings, &error);
    bool printed = false;
    if (operation) {
        operation->setShowsPrintPanel(showPrintPanel);
        // The completion is called after run returns, with its result; a missing operation or an
        // error gives false.
        printed = operation->run();
    } else if (!error.isNull()) {
        presentError(error);
    }
    if (completion)
        completion(printed);
}

bool PlatformDocument::presentError(const PlatformDocumentError& error)
{
    // The error may be altered or emptied here before it is judged, so the tests for null and
    // cancelled apply to what would be shown. False means that nothing was presented here.
    const PlatformDocumentError shown = willPresentError(error);
    if (shown.isNull() || shown.isUserCancelled())
        return false;
    if (PlatformDocumentController* documents = PlatformDocumentController::shared())
        return documents->presentError(shown);
    return false;
}

PlatformDocumentError PlatformDocument::willPresentError(const PlatformDocumentError& error)
{
    // Passes the error on unchanged. presentError and the question before closing both show what
    // this returns, so a change made here reaches both.
    return error;
}

void PlatformDocument::synchronizeWindowTitles()
{
    for (const auto& controller : windowControllers_)
        controller->synchronizeWindowTitleWithDocumentName();
}

PlatformDocumentPrintOperation::~PlatformDocumentPrintOperation() = default;
