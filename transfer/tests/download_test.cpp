#include "event_recorder.h"
#include "testing/scripted_dialogs.h"
#include "testing/small_disk.h"
#include "testing/test_files.h"
#include "testing/test_server.h"

#include "platform/dialogs.h"
#include "platform/types.h"
#include "transfer/file_transfer.h"
#include "transfer/internal/date_time.h"
#include "transfer/internal/progress_dialog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lanterna;
using namespace lanterna::testing;

namespace {

class Download : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Server.Started());
        ASSERT_TRUE(Folder.isValid());
        Transfer.SetShowDialog(false);
    }
    TFileTransferItem* Add(const QString& path) {
        TFileTransferItem* item = Transfer.Items().Add();
        item->SetURL(Server.Url(path));
        item->SetTargetDir(Folder.path());
        return item;
    }
    QString Target(const QString& name) const { return Folder.filePath(name); }
    QStringList Files() const {
        return QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The requests the server saw for paths that end in `name`.
    QList<QJsonObject> Requests(const QString& name) const {
        QList<QJsonObject> found;
        for (const auto& entry : Server.Log())
            if (entry.toObject()["path"].toString().endsWith(name))
                found << entry.toObject();
        return found;
    }

    TestServer Server;
    QTemporaryDir Folder;
    TFileTransfer Transfer;
    EventRecorder Recorder{Transfer};
};

} // namespace

TEST_F(Download, SeveralFilesWithAMissingOneInTheMiddle) {
    Add("/data/10000/a.bin");
    Add("/status/404/b.bin");
    Add("/data/5000/c.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Events,
              QStringList({"FileStart 0", "Progress 1 4096 10000", "Progress 1 8192 10000",
                           "Progress 1 10000 10000", "Progress 1 10000 10000", "FileDone 0", "FileStart 1",
                           "Error 404", "ErrorInfo 404 Returned http error code 404", "FileDone 1",
                           "FileStart 2", "Progress 3 4096 5000", "Progress 3 5000 5000",
                           "Progress 3 5000 5000", "FileDone 2", "CopyDone"}));
    EXPECT_EQ(ReadFileBytes(Target("a.bin")), Pattern(10000));
    EXPECT_EQ(ReadFileBytes(Target("c.bin")), Pattern(5000));
    EXPECT_EQ(Files(), QStringList({"a.bin", "c.bin"})) << "nothing for the missing file, no temporary files";
    EXPECT_TRUE(Transfer.Items()[0]->Success());
    EXPECT_FALSE(Transfer.Items()[1]->Success());
    EXPECT_TRUE(Transfer.Items()[2]->Success());
    EXPECT_EQ(Transfer.LastTargetFile(), Target("c.bin"));
    EXPECT_EQ(Transfer.LastTargetDir(), Folder.path());
}

TEST_F(Download, RequestsAreFreshFromTheServerAndRedirectsAreFollowed) {
    Transfer.SetAgent("Lanterna UpDate");
    Add("/redirect/data/3000/r.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(ReadFileBytes(Target("r.bin")), Pattern(3000));
    const QList<QJsonObject> requests = Requests("r.bin");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1]["path"].toString(), "/data/3000/r.bin");
    for (const QJsonObject& request : requests) {
        const QJsonObject headers = request["headers"].toObject();
        EXPECT_EQ(headers["user-agent"].toString(), "Lanterna UpDate");
        EXPECT_EQ(headers["cache-control"].toString(), "no-cache");
        EXPECT_EQ(headers["pragma"].toString(), "no-cache");
        EXPECT_FALSE(headers.contains("authorization"));
    }
}

TEST_F(Download, WithoutAContentLength) {
    QStringList byteLines;
    QList<int> bars;
    Transfer.OnCopyProgress = [&](TFileTransfer* sender, int, std::uint32_t size, std::uint32_t total) {
        Recorder.Events << QStringLiteral("Progress %1 %2").arg(size).arg(total);
        byteLines << sender->Dialog()->ByteLine()->text();
        bars << sender->Dialog()->Bar()->value();
    };
    Add("/nolength/10000/plain.bin");
    Add("/nolength/10000/expected.bin")->SetExpectedSize(20000);
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Only("Progress"),
              QStringList({"Progress 4096 0", "Progress 8192 0", "Progress 10000 0", "Progress 10000 0",
                           "Progress 4096 20000", "Progress 8192 20000", "Progress 10000 20000",
                           "Progress 10000 20000"}));
    EXPECT_EQ(byteLines[2], "Progress : 10.00 Kb");
    EXPECT_EQ(bars[2], 0) << "the bar keeps its place without a total";
    EXPECT_EQ(byteLines[6], "Progress : 10.00 Kb of 20.00 Kb");
    EXPECT_EQ(bars[6], 50);
    EXPECT_EQ(ReadFileBytes(Target("plain.bin")), Pattern(10000));
    EXPECT_EQ(ReadFileBytes(Target("expected.bin")), Pattern(10000));
}

TEST_F(Download, AskingForCredentials) {
    QStringList captions;
    QList<std::pair<QString, QString>> answers = {{"ann", "wrong"}, {"ann", "secret"}};
    Transfer.LoginPrompt = [&](const QString& caption, QString& user, QString& password) {
        captions << caption;
        if (answers.isEmpty())
            return false;
        std::tie(user, password) = answers.takeFirst();
        return true;
    };
    Add("/auth/ann/secret/2000/never.bin");
    Add("/auth/ann/secret/2000/auto.bin")->SetAuthenticate(waAuto);
    Add("/auth/ann/secret/2000/cancelled.bin")->SetAuthenticate(waAuto);
    TFileTransferItem* always = Add("/auth/bob/pw/2000/always.bin");
    always->SetAuthenticate(waAlways);
    always->SetHTTPUserID("bob");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));

    EXPECT_EQ(Recorder.Only("Error"), QStringList({"Error 401"}))
        << "only the item that never asks fails loudly";
    EXPECT_EQ(ReadFileBytes(Target("auto.bin")), Pattern(2000));
    EXPECT_FALSE(QFile::exists(Target("never.bin")));
    EXPECT_FALSE(QFile::exists(Target("cancelled.bin")));
    EXPECT_FALSE(QFile::exists(Target("always.bin")));
    EXPECT_FALSE(Transfer.Items()[2]->Success());
    const QString host = QStringLiteral("Connect to 127.0.0.1:%1").arg(Server.Port());
    // Wrong password, right one, then Cancel for the third item, and Cancel before any request
    // for the fourth, whose password is missing.
    EXPECT_EQ(captions, QStringList({host, host, host, host}));

    const QList<QJsonObject> autoRequests = Requests("auto.bin");
    ASSERT_EQ(autoRequests.size(), 3);
    EXPECT_FALSE(autoRequests[0]["headers"].toObject().contains("authorization"));
    EXPECT_EQ(autoRequests[2]["headers"].toObject()["authorization"].toString(), "Basic YW5uOnNlY3JldA==");
    EXPECT_TRUE(Requests("always.bin").isEmpty());
}

TEST_F(Download, AlwaysAsksBeforeTheFirstRequest) {
    Transfer.LoginPrompt = [](const QString&, QString& user, QString& password) {
        user = "bob";
        password = "pw";
        return true;
    };
    Add("/auth/bob/pw/100/always.bin")->SetAuthenticate(waAlways);
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    const QList<QJsonObject> requests = Requests("always.bin");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0]["headers"].toObject()["authorization"].toString(), "Basic Ym9iOnB3");
    EXPECT_EQ(ReadFileBytes(Target("always.bin")), Pattern(100));
}

TEST_F(Download, OnlyNewerFiles) {
    const std::int64_t modified = 1623758400; // 2021-06-15 12:00:00
    const double serverDate = DateTimeFromUnixSeconds(modified);
    const QString path = QStringLiteral("/dated/%1/1000/").arg(modified);
    for (const auto& [name, date] :
         {std::pair{"equal.bin", serverDate}, std::pair{"older.bin", serverDate - 1},
          std::pair{"newer.bin", serverDate + 0.5}}) {
        TFileTransferItem* item = Add(path + name);
        item->SetCopyNewerOnly(true);
        item->SetFileDate(date);
    }
    ASSERT_TRUE(WriteFileBytes(Target("equal.bin"), "mine"));
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));

    const QStringList skipped = Recorder.Only("NoNewFileFound");
    ASSERT_EQ(skipped.size(), 2);
    EXPECT_EQ(skipped[0], QStringLiteral("NoNewFileFound equal.bin %1 %1").arg(serverDate, 0, 'f', 6));
    EXPECT_EQ(skipped[1], QStringLiteral("NoNewFileFound newer.bin %1 %2")
                              .arg(serverDate + 0.5, 0, 'f', 6)
                              .arg(serverDate, 0, 'f', 6));
    EXPECT_EQ(ReadFileBytes(Target("equal.bin")), "mine");
    EXPECT_EQ(ReadFileBytes(Target("older.bin")), Pattern(1000));
    EXPECT_FALSE(QFile::exists(Target("newer.bin")));
    const TFileTransferItems& items = Transfer.Items();
    EXPECT_TRUE(items[0]->NoNewFile());
    EXPECT_FALSE(items[1]->NoNewFile());
    EXPECT_TRUE(items[2]->NoNewFile());
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(items[i]->RemoteFileDate(), serverDate) << i;
    EXPECT_EQ(Recorder.Only("FileDone").size(), 3) << "a skipped file still ends its item";
}

TEST_F(Download, ADateCheckHandlerDecidesInstead) {
    QList<std::pair<int, double>> asked;
    Transfer.OnFileDateCheck = [&](TFileTransfer*, int idx, double newdate, bool& allow) {
        asked << std::pair{idx, newdate};
        allow = idx == 0;
    };
    TFileTransferItem* newerLocally = Add("/dated/1623758400/1000/kept.bin");
    newerLocally->SetCopyNewerOnly(true);
    newerLocally->SetFileDate(99999);
    Add("/data/1000/refused.bin");
    const double before = NowDateTime();
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_DOUBLE_EQ(asked[0].second, DateTimeFromUnixSeconds(1623758400));
    EXPECT_GE(asked[1].second, before - 1e-6) << "no Last-Modified: the current time";
    EXPECT_EQ(ReadFileBytes(Target("kept.bin")), Pattern(1000));
    EXPECT_FALSE(QFile::exists(Target("refused.bin")));
    EXPECT_TRUE(Recorder.Only("NoNewFileFound").isEmpty());
    EXPECT_FALSE(Transfer.Items()[1]->NoNewFile());
}

TEST_F(Download, ExistingTargets) {
    ASSERT_TRUE(WriteFileBytes(Target("report.pdf"), "first"));
    ASSERT_TRUE(WriteFileBytes(Target("report(1).pdf"), "second"));
    ASSERT_TRUE(WriteFileBytes(Target("keep.pdf"), "keep"));
    ASSERT_TRUE(WriteFileBytes(Target("replace.pdf"), "old"));
    Add("/data/3000/report.pdf");
    Add("/data/3000/keep.pdf");
    Transfer.SetCreateUniqueFilenames(true);
    Transfer.OnCopyOverWrite = [&](TFileTransfer*, const QString& target, bool& allow) {
        Recorder.Events << "CopyOverWrite " + QFileInfo(target).fileName();
        allow = !target.endsWith("keep.pdf");
    };
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Only("CopyOverWrite"),
              QStringList({"CopyOverWrite report.pdf", "CopyOverWrite keep.pdf"}));
    EXPECT_EQ(ReadFileBytes(Target("report.pdf")), "first");
    EXPECT_EQ(ReadFileBytes(Target("report(1).pdf")), "second");
    EXPECT_EQ(ReadFileBytes(Target("report(2).pdf")), Pattern(3000));
    EXPECT_EQ(ReadFileBytes(Target("keep.pdf")), "keep");
    EXPECT_TRUE(Transfer.Items()[0]->Success());
    EXPECT_FALSE(Transfer.Items()[1]->Success());

    Transfer.Items().Clear();
    Add("/data/3000/replace.pdf");
    Transfer.SetCreateUniqueFilenames(false);
    Recorder.Events.clear();
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(ReadFileBytes(Target("replace.pdf")), Pattern(3000));
    EXPECT_EQ(Transfer.LastTargetFile(), Target("replace.pdf"));
}

TEST_F(Download, TargetNamesAndFolders) {
    Add("/data/100/a.bin")->SetTargetFilename("renamed.bin");
    Add("/data/100/b.bin")->SetTargetDir(Folder.filePath("new/deeper/"));
    ASSERT_TRUE(WriteFileBytes(Target("blocker"), "a file where a folder should be"));
    Add("/data/100/c.bin")->SetTargetDir(Folder.filePath("blocker/sub"));
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(ReadFileBytes(Target("renamed.bin")), Pattern(100));
    EXPECT_EQ(ReadFileBytes(Target("new/deeper/b.bin")), Pattern(100));
    const QString blocked = Folder.filePath("blocker/sub/c.bin");
    EXPECT_EQ(Recorder.Only("ErrorInfo"), QStringList({"ErrorInfo 3 Cannot create file " + blocked}));
}

TEST_F(Download, NamesWithSpacesAndLettersBeyondAsciiAreRequestedEncoded) {
    Add(QStringLiteral("/data/100/my file.bin"));
    Add(QStringLiteral("/data/200/Obrázek%201.bin"));
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Only("ErrorInfo"), QStringList());
    ASSERT_EQ(Requests(".bin").size(), 2);
    EXPECT_EQ(Requests(".bin")[0]["path"].toString(), "/data/100/my%20file.bin");
    EXPECT_EQ(Requests(".bin")[1]["path"].toString(), "/data/200/Obr%C3%A1zek%201.bin");
    EXPECT_EQ(ReadFileBytes(Target("my file.bin")), Pattern(100)) << "the file keeps its listed name";
    EXPECT_EQ(ReadFileBytes(Target(QStringLiteral("Obrázek%201.bin"))), Pattern(200));
}

TEST_F(Download, CancelInTheMiddleOfTheThirdOfFive) {
    for (int i = 0; i < 5; ++i)
        Add(QStringLiteral("/data/100000/f%1.bin").arg(i));
    ASSERT_TRUE(WriteFileBytes(Target("f2.bin"), "previous version"));
    Transfer.OnCopyProgress = [&](TFileTransfer* sender, int fileidx, std::uint32_t size, std::uint32_t) {
        Recorder.Events << QStringLiteral("Progress %1 %2").arg(fileidx).arg(size);
        if (fileidx == 3 && size == 8192)
            sender->CancelCopy();
    };
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Only("Progress").filter("Progress 3 ").size(), 2)
        << "the item ends after its current block";
    EXPECT_EQ(Recorder.Only("FileDone"), QStringList({"FileDone 0", "FileDone 1"}));
    EXPECT_EQ(Recorder.Only("FileStart").size(), 3);
    EXPECT_TRUE(Recorder.Only("Error").isEmpty());
    EXPECT_EQ(Recorder.Events.last(), "CopyDone");
    const TFileTransferItems& items = Transfer.Items();
    EXPECT_TRUE(items[1]->Success());
    EXPECT_FALSE(items[1]->Cancelled());
    EXPECT_FALSE(items[2]->Success());
    EXPECT_TRUE(items[2]->Cancelled());
    EXPECT_FALSE(items[3]->Cancelled()) << "untouched";
    EXPECT_EQ(ReadFileBytes(Target("f2.bin")), "previous version");
    EXPECT_EQ(Files(), QStringList({"f0.bin", "f1.bin", "f2.bin"}));
}

TEST_F(Download, BrokenAnswersLeaveTheOldFile) {
    for (const QString name : {"short.bin", "cut.bin", "stall.bin"})
        ASSERT_TRUE(WriteFileBytes(Target(name), "good old " + name.toUtf8()));
    Transfer.SetTimeout(1);
    Add("/short/10000/4000/short.bin");
    Add("/cut/10000/cut.bin");
    Add("/stall/10000/4096/stall.bin");
    Add("/data/10/after.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    const QStringList errors = Recorder.Only("Error");
    ASSERT_EQ(errors, QStringList({"Error 12030", "Error 12030", "Error 12002"}));
    const QStringList infos = Recorder.Only("ErrorInfo");
    ASSERT_EQ(infos.size(), 3);
    for (const QString& info : infos.mid(0, 2))
        EXPECT_GT(info.size(), QStringLiteral("ErrorInfo 12030 ").size() + 5) << info.toStdString();
    EXPECT_EQ(infos[2], "ErrorInfo 12002 No data moved for 1 seconds");
    for (const QString name : {"short.bin", "cut.bin", "stall.bin"})
        EXPECT_EQ(ReadFileBytes(Target(name)), "good old " + name.toUtf8());
    EXPECT_EQ(Files(), QStringList({"after.bin", "cut.bin", "short.bin", "stall.bin"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Transfer.Items()[i]->Success()) << i;
    EXPECT_TRUE(Transfer.Items()[3]->Success());
}

TEST_F(Download, UnreachableAndSilentServers) {
    Transfer.SetTimeout(1);
    TFileTransferItem* closed = Transfer.Items().Add();
    closed->SetURL(QStringLiteral("http://127.0.0.1:%1/x/gone.bin").arg(ClosedPort()));
    closed->SetTargetDir(Folder.path());
    Add("/silent/quiet.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(
        Recorder.Events,
        QStringList({"FileStart 0", "URLNotFound " + closed->URL(), "FileDone 0", "FileStart 1",
                     "Error 12002", "ErrorInfo 12002 No data moved for 1 seconds", "FileDone 1", "CopyDone"}))
        << "a server that answers nothing breaks the time limit; only one never reached is not found";
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(Download, EndlessAnswersStopAtTheCap) {
    Transfer.SetMaxFileSize(1000000);
    Add("/endless/endless.bin");
    Add("/data/1000001/big.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Only("ErrorInfo"), QStringList({"ErrorInfo 13063 Maximum file size exceeded",
                                                       "ErrorInfo 13063 Maximum file size exceeded"}));
    EXPECT_TRUE(Recorder.Only("Progress").filter(" 1 1000").isEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(Download, CountsOnlyActiveItems) {
    Add("/data/10/skipped.bin")->SetActive(false);
    Add("/data/10/b.bin");
    Add("/data/10/c.bin");
    QStringList lines;
    Transfer.OnFileStart = [&](TFileTransfer*, int idx) {
        Recorder.Events << QStringLiteral("FileStart %1").arg(idx);
    };
    Transfer.OnCopyProgress = [&](TFileTransfer* sender, int fileidx, std::uint32_t, std::uint32_t) {
        Recorder.Events << QStringLiteral("Progress %1").arg(fileidx);
        lines << sender->FileLabel()->text();
    };
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Only("FileStart"), QStringList({"FileStart 1", "FileStart 2"}));
    EXPECT_EQ(Recorder.Only("Progress").first(), "Progress 1");
    EXPECT_EQ(Recorder.Only("Progress").last(), "Progress 2");
    const QString server = QStringLiteral("127.0.0.1:%1").arg(Server.Port());
    EXPECT_EQ(lines.first(), "File : 1 of 2 : b.bin from " + server);
    EXPECT_EQ(lines.last(), "File : 2 of 2 : c.bin from " + server);
    EXPECT_FALSE(QFile::exists(Target("skipped.bin")));
}

TEST_F(Download, TheFileLineOfAHiddenDialog) {
    Transfer.SetShowServer(false);
    Add("/data/10/a.bin");
    Add("/data/10/b.bin")->SetDisplayURL("Program update");
    Add("/data/10/c.bin");
    QStringList lines;
    Transfer.OnCopyProgress = [&](TFileTransfer* sender, int, std::uint32_t, std::uint32_t) {
        lines << sender->FileLabel()->text();
    };
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(lines.first(), "File : 1 of 3 : a.bin");
    EXPECT_TRUE(lines.contains("File : 2 of 3 : Program update"));
    EXPECT_EQ(lines.last(), "File : 3 of 3 : c.bin");

    Transfer.Items().Clear();
    Add("/data/10/only.bin");
    lines.clear();
    Recorder.Events.clear();
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(lines.first(), "File : only.bin") << "one item: no counter";
}

TEST_F(Download, RunsOfNothingAndOfOtherKinds) {
    Add("/data/10/a.bin")->SetActive(false);
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Events, QStringList({"CopyDone"}));

    Transfer.Items()[0]->SetProtocol(wpFile);
    Transfer.Items()[0]->SetActive(true);
    Transfer.Items().Add()->SetProtocol(wpFtp);
    Add("/data/10/after.bin");
    QList<bool> sessions;
    Transfer.OnFileStart = [&](TFileTransfer* sender, int) { sessions << sender->HasSession(); };
    Recorder.Events.clear();
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Only("ErrorInfo"),
              QStringList({"ErrorInfo 1 Cannot open source file " + Server.Url("/data/10/a.bin"),
                           "ErrorInfo 6 Cannot connect to FTP server "}));
    EXPECT_EQ(Recorder.Only("FileDone").size(), 3);
    EXPECT_EQ(ReadFileBytes(Target("after.bin")), Pattern(10));
    EXPECT_EQ(sessions, QList<bool>({true, true, true}));
    EXPECT_FALSE(Transfer.HasSession()) << "the session ends with the run";

    Transfer.Items().Delete(2);
    Transfer.Items().Delete(1);
    sessions.clear();
    Recorder.Events.clear();
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(sessions, QList<bool>({false})) << "file copies need no internet session";
}

TEST_F(Download, OneRunAtATime) {
    Add("/data/10/a.bin");
    Transfer.CancelCopy(); // while idle: no effect on the next run
    EXPECT_TRUE(Transfer.StartCopy());
    EXPECT_FALSE(Transfer.StartCopy()) << "a run is already queued";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Recorder.Done(); }, 30000));
    EXPECT_TRUE(Transfer.Items()[0]->Success());
    EXPECT_EQ(Recorder.Only("FileStart").size(), 1);
    EXPECT_FALSE(Transfer.Running());
}

TEST_F(Download, AFailingHandlerIsShownAndTheRunGoesOn) {
    const ScriptedDialogsScope dialogs;
    Transfer.OnFileStart = [](TFileTransfer*, int idx) {
        if (idx == 0)
            throw Exception("handler failed");
    };
    Add("/data/10/a.bin");
    Add("/data/10/b.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(dialogs.Script().Texts(), QStringList({"handler failed."}));
    EXPECT_TRUE(QFile::exists(Target("a.bin")));
    EXPECT_TRUE(QFile::exists(Target("b.bin")));
}

TEST_F(Download, RedirectsWithoutAPlaceOrWithoutEnd) {
    ASSERT_TRUE(WriteFileBytes(Target("nowhere.bin"), "old"));
    Add("/nolocation/nowhere.bin");
    Add("/redirects/6/data/10/loop.bin");
    Add("/redirects/5/data/10/fine.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(
        Recorder.Only("ErrorInfo"),
        QStringList({"ErrorInfo 302 Returned http error code 302: the redirection names no usable Location",
                     "ErrorInfo 12156 Maximum (5) redirects followed"}));
    EXPECT_EQ(Recorder.Only("Error"), QStringList({"Error 302", "Error 12156"}));
    EXPECT_EQ(ReadFileBytes(Target("nowhere.bin")), "old");
    EXPECT_EQ(ReadFileBytes(Target("fine.bin")), Pattern(10)) << "five redirects are still followed";
    EXPECT_EQ(Files(), QStringList({"fine.bin", "nowhere.bin"}));
}

TEST_F(Download, AnswersThatNeverEndOrBarelyMove) {
    for (const QString name : {"chunked.bin", "trickle.bin", "headers.bin"})
        ASSERT_TRUE(WriteFileBytes(Target(name), "old " + name.toUtf8()));
    Transfer.SetMaxFileSize(3 * 1024 * 1024);
    Transfer.SetLowSpeedLimit(300);
    Transfer.SetLowSpeedTime(2);
    Add("/chunked/chunked.bin");
    Add("/trickle/0.2/trickle.bin"); // five bytes a second: never silent, far too slow
    Add("/headers/headers.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder, 120));
    const QStringList infos = Recorder.Only("ErrorInfo");
    ASSERT_EQ(infos.size(), 3) << infos.join('\n').toStdString();
    EXPECT_EQ(infos[0], "ErrorInfo 13063 Maximum file size exceeded");
    EXPECT_TRUE(infos[1].startsWith("ErrorInfo 12002 Operation too slow")) << infos[1].toStdString();
    EXPECT_EQ(infos[2], "ErrorInfo 13023 The server's answer has more than 64 KB of headers");
    EXPECT_LE(Recorder.Only("Progress").filter(QRegularExpression("^Progress 1 ")).size(), 3 * 256);
    for (const QString name : {"chunked.bin", "trickle.bin", "headers.bin"})
        EXPECT_EQ(ReadFileBytes(Target(name)), "old " + name.toUtf8());
    EXPECT_EQ(Files().size(), 3) << "no temporary file is left";
}

TEST_F(Download, OnASmallDiskWhatFitsLandsAndWhatDoesNotIsRefusedAtOnce) {
    const SmallDisk disk(20 * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a small disk needs the right to mount a tmpfs: " << disk.Error().toStdString();
    const auto add = [&](const QString& path) {
        TFileTransferItem* item = Add(path);
        item->SetTargetDir(disk.Path());
        return item;
    };
    ASSERT_TRUE(WriteFileBytes(disk.FilePath("big.bin"), "old big"));
    // Reading the body of the stalled answer would fail after two seconds, with another error.
    Transfer.SetTimeout(2);
    add("/data/10240/small.bin");
    add("/stall/30000000/0/big.bin");
    TFileTransferItem* listed = add("/nolength/30000000/listed.bin");
    listed->SetExactSize(30000000);
    listed->SetSHA256(QByteArray(32, '\0'));
    add("/nolength/25000000/unknown.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));

    EXPECT_EQ(Recorder.Only("Error"), QStringList({"Error 8", "Error 8", "Error 8"}));
    const QStringList infos = Recorder.Only("ErrorInfo");
    ASSERT_EQ(infos.size(), 3);
    const QRegularExpression refusal(QStringLiteral(
        "^ErrorInfo 8 Not enough disk space for (.+): (\\d+) bytes needed, (\\d+) bytes free \\(1048576 of "
        "them kept free\\)$"));
    const QStringList names({"big.bin", "listed.bin", "unknown.bin"});
    for (int i = 0; i < 3; ++i) {
        const QRegularExpressionMatch match = refusal.match(infos[i]);
        ASSERT_TRUE(match.hasMatch()) << infos[i].toStdString();
        EXPECT_EQ(match.captured(1), disk.FilePath(names[i]));
        const qint64 free = match.captured(3).toLongLong();
        EXPECT_GT(free, 19 * 1024 * 1024) << "the 10 KB file took its part of 20 MiB";
        EXPECT_LE(free, 20 * 1024 * 1024);
        const qint64 needed = match.captured(2).toLongLong();
        if (i < 2)
            EXPECT_EQ(needed, 30000000) << "the announced or listed size";
        else
            EXPECT_GT(needed, free - 1024 * 1024) << "an unknown size stops at the margin";
    }
    EXPECT_TRUE(Recorder.Only("Progress").filter(QRegularExpression("^Progress [23] ")).isEmpty())
        << "a known size that does not fit is refused before its body";
    EXPECT_EQ(ReadFileBytes(disk.FilePath("small.bin")), Pattern(10240));
    EXPECT_EQ(ReadFileBytes(disk.FilePath("big.bin")), "old big");
    EXPECT_EQ(FilesIn(disk.Path()), QStringList({"big.bin", "small.bin"}));
}

TEST_F(Download, ATrickleEndsWithinTheTimeLimit) {
    ASSERT_TRUE(WriteFileBytes(Target("slow.bin"), "old slow"));
    Transfer.SetTimeLimitBase(1);
    Add("/rate/400/20000/slow.bin"); // fifty seconds, above the low-speed limit all the time
    Add("/data/100000/fast.bin");
    Add("/silent/quiet.bin"); // no headers, no size: the time limit is one second
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    EXPECT_EQ(Recorder.Only("ErrorInfo"),
              QStringList({"ErrorInfo 12002 The transfer did not end within 2 seconds",
                           "ErrorInfo 12002 The transfer did not end within 1 seconds"}))
        << "one second, and one more for every 16 KiB";
    EXPECT_EQ(ReadFileBytes(Target("slow.bin")), "old slow");
    EXPECT_EQ(ReadFileBytes(Target("fast.bin")), Pattern(100000));
    EXPECT_EQ(Files(), QStringList({"fast.bin", "slow.bin"}));
}

TEST_F(Download, PasswordsInAddressesAreNeverShown) {
    QStringList shown;
    Transfer.LoginPrompt = [&](const QString& caption, QString&, QString&) {
        shown << caption;
        return false;
    };
    Transfer.OnCopyProgress = [&](TFileTransfer* sender, int, std::uint32_t, std::uint32_t) {
        shown << sender->FileLabel()->text() << sender->Dialog()->windowTitle();
    };
    Transfer.SetShowCompletion(true);
    const QString withPassword = QStringLiteral("http://ann:item-s3cret@127.0.0.1:%1");
    Add({})->SetURL(withPassword.arg(Server.Port()) + "/data/10/a.bin");
    Add({})->SetURL(withPassword.arg(Server.Port()) + "/auth/x/y/10/asked.bin");
    Transfer.Items()[1]->SetAuthenticate(waAuto);
    Add({})->SetURL(withPassword.arg(ClosedPort()) + "/x/gone.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    shown << Recorder.Events;
    EXPECT_EQ(ReadFileBytes(Target("a.bin")), Pattern(10));

    Recorder.Events.clear();
    Transfer.Items().Clear();
    Transfer.SetProxy(QStringLiteral("127.0.0.1:%1").arg(ClosedPort()));
    Transfer.SetProxyUserID("proxyuser");
    Transfer.SetProxyPassword("proxy-s3cret");
    Add("/data/10/proxied.bin");
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    shown << Recorder.Events;

    const QStringList notFound = shown.filter(QRegularExpression("^URLNotFound "));
    ASSERT_EQ(notFound.size(), 2);
    for (const QString& line : notFound)
        EXPECT_TRUE(line.startsWith("URLNotFound http://***@127.0.0.1:")) << line.toStdString();
    EXPECT_EQ(shown.filter("Connect to ").size(), 1);
    EXPECT_EQ(shown.filter(QRegularExpression(" a\\.bin from 127\\.0\\.0\\.1:\\d+$")).size(), 2);
    for (const QString& text : shown) {
        EXPECT_FALSE(text.contains("s3cret")) << text.toStdString();
        EXPECT_FALSE(text.contains("proxyuser")) << text.toStdString();
    }
}

TEST_F(Download, AListedSizeAndHashDecideWhetherTheFileIsKept) {
    const QByteArray hash = QCryptographicHash::hash(Pattern(10000), QCryptographicHash::Sha256);
    const QByteArray otherHash = QCryptographicHash::hash(Pattern(9999), QCryptographicHash::Sha256);
    for (const QString name : {"right.bin", "altered.bin", "long.bin", "endless.bin", "announced.bin"})
        ASSERT_TRUE(WriteFileBytes(Target(name), "good old " + name.toUtf8()));
    const auto listed = [&](const QString& path, const QByteArray& sha256) {
        TFileTransferItem* item = Add(path);
        item->SetExactSize(10000);
        item->SetSHA256(sha256);
    };
    listed("/data/10000/right.bin", hash);
    listed("/data/10000/altered.bin", otherHash);
    listed("/nolength/20000/long.bin", hash);
    listed("/endless/endless.bin", hash);
    listed("/data/10001/announced.bin", hash);
    listed("/data/9999/short.bin", otherHash);
    ASSERT_TRUE(RunToEnd(Transfer, Recorder));
    const QString mismatch = "ErrorInfo 7 File does not match its listed size and SHA-256 ";
    EXPECT_EQ(Recorder.Only("ErrorInfo"),
              QStringList({mismatch + Target("altered.bin"), "ErrorInfo 13063 Maximum file size exceeded",
                           "ErrorInfo 13063 Maximum file size exceeded",
                           "ErrorInfo 13063 Maximum file size exceeded", mismatch + Target("short.bin")}));
    EXPECT_TRUE(Recorder.Only("Progress").filter(QRegularExpression(" 100[0-9][1-9] ")).isEmpty())
        << "no byte past the listed size is taken";
    EXPECT_EQ(ReadFileBytes(Target("right.bin")), Pattern(10000));
    for (const QString name : {"altered.bin", "long.bin", "endless.bin", "announced.bin"})
        EXPECT_EQ(ReadFileBytes(Target(name)), "good old " + name.toUtf8());
    EXPECT_EQ(Files(), QStringList({"altered.bin", "announced.bin", "endless.bin", "long.bin", "right.bin"}));
}
