// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoopbackQuoteServer.h"

#include <QFile>
#include <QString>

#include <map>
#include <string>

// The gateway's option forms faked on loopback with recorded answers (tests/quotes/answers):
// /option/terms?code=C answers option-terms-C.json, /option/chain?underlying=F&month=M answers
// option-chain-F-M.json, /option/months?underlying=F answers option-months-F.json, anything else 404 with option-terms-unknown.json.
class FakeOptionGateway {
public:
    FakeOptionGateway() {
        m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
            std::string name;
            if (request.path == "/option/terms")
                name = "option-terms-" + request.get_param_value("code") + ".json";
            else if (request.path == "/option/chain")
                name = "option-chain-" + request.get_param_value("underlying") + "-" +
                       request.get_param_value("month") + ".json";
            else if (request.path == "/option/months")
                name = "option-months-" + request.get_param_value("underlying") + ".json";
            const std::string body = Recorded(name);
            if (body.empty()) {
                response.status = 404;
                response.set_content(Recorded("option-terms-unknown.json"), "application/json; charset=utf-8");
                return;
            }
            response.set_content(body, "application/json; charset=utf-8");
        });
    }

    // A recorded answer's bytes; empty when there is none of that name.
    static std::string Recorded(const std::string &name) {
        QFile file(QStringLiteral(OPTION_ANSWERS_DIR "/") + QString::fromStdString(name));
        if (name.empty() || !file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    QString Address() const { return m_server.Address(); }
    LoopbackQuoteServer &Server() { return m_server; }

private:
    LoopbackQuoteServer m_server;
};
