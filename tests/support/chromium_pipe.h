// A headless Chromium driven over its DevTools pipe: commands and answers are JSON texts, each ended by
// a zero byte, written to the browser's file descriptor 3 and read from its descriptor 4.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class ChromiumPipe {
public:
    ChromiumPipe() = default;
    ChromiumPipe(const ChromiumPipe&) = delete;
    ChromiumPipe& operator=(const ChromiumPipe&) = delete;
    ~ChromiumPipe() {
        if (m_toBrowser >= 0) close(m_toBrowser);
        if (m_fromBrowser >= 0) close(m_fromBrowser);
        if (m_pid > 0) {
            // The browser's helper processes are in its group and go with it.
            kill(-m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        // A helper may still write there for a moment after the browser ended.
        for (int attempt = 0; attempt < 50 && !m_profile.empty(); ++attempt) {
            std::error_code error;
            std::filesystem::remove_all(m_profile, error);
            if (!error) break;
            usleep(20000);
        }
    }

    // Starts the browser with a new profile of its own; false with the reason when it cannot run.
    bool Start(std::string* error) {
        char pattern[] = "/tmp/qy_chromium_XXXXXX";
        if (!mkdtemp(pattern)) return Fail(error, "no profile folder");
        m_profile = pattern;
        int commands[2], answers[2];
        if (pipe(commands) != 0 || pipe(answers) != 0) return Fail(error, "no pipes");
        const std::string profile = "--user-data-dir=" + m_profile;
        std::vector<std::string> args = {"chromium",
                                         "--headless=new",
                                         "--disable-gpu",
                                         "--no-first-run",
                                         "--disable-background-networking",
                                         "--disable-component-update",
                                         "--disable-sync",
                                         "--remote-debugging-pipe",
                                         "--run-all-compositor-stages-before-draw",
                                         profile};
        if (geteuid() == 0) args.push_back("--no-sandbox");
        args.push_back("about:blank");
        // A browser that goes away shows as a failed write, not as a signal that ends the test.
        signal(SIGPIPE, SIG_IGN);
        m_pid = fork();
        if (m_pid < 0) return Fail(error, "no process");
        if (m_pid == 0) {
            setpgid(0, 0);
            dup2(commands[0], 3);
            dup2(answers[1], 4);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            for (int fd = 5; fd < 1024; ++fd)
                close(fd);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(commands[0]);
        close(answers[1]);
        m_toBrowser = commands[1];
        m_fromBrowser = answers[0];
        return Call("Browser.getVersion", {}, error).contains("product") ||
               Fail(error, "chromium did not answer");
    }

    // Attaches to the browser's page, sets its viewport and loads the address; true once it is loaded.
    bool OpenPage(const std::string& url, int width, int height, std::string* error) {
        const QJsonArray targets = Call("Target.getTargets", {}, error)["targetInfos"].toArray();
        QString id;
        for (const QJsonValue& t : targets)
            if (t["type"].toString() == "page") id = t["targetId"].toString();
        if (id.isEmpty()) return Fail(error, "no page");
        m_session = Call("Target.attachToTarget", {{"targetId", id}, {"flatten", true}}, error)["sessionId"]
                        .toString();
        if (m_session.isEmpty()) return false;
        Call("Runtime.enable", {}, error);
        Call("Emulation.setDeviceMetricsOverride",
             {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}}, error);
        Call("Page.navigate", {{"url", QString::fromStdString(url)}}, error);
        for (int i = 0; i < 1000; ++i) {
            if (Evaluate("document.readyState === 'complete'", error).toBool()) return true;
            usleep(20000);
        }
        return Fail(error, "the page did not load");
    }

    // The expression's value in the page, a promise awaited; exceptions are kept in m_exceptions.
    QJsonValue Evaluate(const QString& expression, std::string* error) {
        const QJsonObject r =
            Call("Runtime.evaluate",
                 {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}}, error);
        if (r.contains("exceptionDetails")) {
            m_exceptions.push_back(QJsonDocument(r["exceptionDetails"].toObject()).toJson().toStdString());
            Fail(error, "exception in " + expression.toStdString());
        }
        return r["result"].toObject()["value"];
    }

    // One command (to the page once attached); its result, or an empty object with the reason.
    QJsonObject Call(const QString& method, const QJsonObject& params, std::string* error) {
        QJsonObject message{{"id", ++m_lastId}, {"method", method}, {"params", params}};
        if (!m_session.isEmpty()) message["sessionId"] = m_session;
        std::string text = QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString();
        text.push_back('\0');
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(m_toBrowser, text.data() + done, text.size() - done);
            if (n <= 0) return Fail(error, "chromium went away"), QJsonObject();
            done += size_t(n);
        }
        for (;;) {
            std::string answer;
            if (!ReadMessage(&answer))
                return Fail(error, "no answer to " + method.toStdString()), QJsonObject();
            const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(answer)).object();
            if (o["method"].toString() == "Runtime.exceptionThrown")
                m_exceptions.push_back(QJsonDocument(o["params"].toObject()).toJson().toStdString());
            if (o["id"].toInt() != m_lastId) continue;
            if (o.contains("error"))
                Fail(error, method.toStdString() + ": " +
                                QJsonDocument(o["error"].toObject()).toJson().toStdString());
            return o["result"].toObject();
        }
    }

    std::vector<std::string> m_exceptions;

private:
    static bool Fail(std::string* error, const std::string& why) {
        if (error && error->empty()) *error = why;
        return false;
    }
    bool ReadMessage(std::string* out) {
        for (;;) {
            const size_t end = m_buffer.find('\0');
            if (end != std::string::npos) {
                *out = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return true;
            }
            pollfd p{m_fromBrowser, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0) return false;
            char chunk[65536];
            const ssize_t n = read(m_fromBrowser, chunk, sizeof chunk);
            if (n <= 0) return false;
            m_buffer.append(chunk, size_t(n));
        }
    }

    pid_t m_pid = -1;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    int m_lastId = 0;
    QString m_session;
    std::string m_profile;
    std::string m_buffer;
};
