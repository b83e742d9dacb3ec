// Precompiled once for the test programs: the library's common headers and QtTest.
#pragma once
#include "pch_core.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
