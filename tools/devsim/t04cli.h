#pragma once
#include <QCommandLineParser>
#include <QCoreApplication>
#include <functional>

// The Tavris-04M panel on devsim's command line: "--panel t04" plays it on a pseudo-terminal,
// with "--udp P" on 127.0.0.2:P (or "--address") beside the configurator instead.
void addT04Options(QCommandLineParser& p);
bool t04Chosen(const QCommandLineParser& p);
int runT04(QCoreApplication& app, const QCommandLineParser& p,
           const std::function<void(const QByteArray&)>& writeDump,
           const std::function<void(std::function<void()>)>& installDumpSignals);
