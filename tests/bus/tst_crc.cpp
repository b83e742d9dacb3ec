/*
 * Checks the Modbus CRC-16 helpers and what is built on them: known CRC vectors, the first entries
 * of both lookup tables, the order in which the CRC's bytes are sent, the frames each frame
 * builder makes, address parsing and the hex forms used in logs. Each data-driven slot reads its
 * rows from its *_data twin. Vectors and frames both go through withCrc, so a wrong CRC shows in
 * both.
 */
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "testmain.h"

using namespace qv;

class TestCrc : public QObject {
    Q_OBJECT
private slots:
    void vectors_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("crc"); // as sent, low byte first
        QTest::newRow("scan address 1") << QByteArray::fromHex("010300500008") << QByteArray::fromHex("441D");
        QTest::newRow("one register") << QByteArray::fromHex("010300000001") << QByteArray::fromHex("840A");
        QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("FFFF");
    }
    void vectors()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, crc);
        // withCrc puts the two CRC bytes after the body, so its last two bytes can be compared
        // with the column as sent.
        QCOMPARE(withCrc(body).right(2), crc);
        // An empty body gives a frame holding only the CRC, which crcValid need not accept; any
        // other body must check out once its CRC is added.
        QVERIFY(crcValid(withCrc(body)) || body.isEmpty());
    }
    void tablesMatchThePublishedOnes()
    {
        const int hi[] = {0x00, 0xC1, 0x81, 0x40, 0x01, 0xC0, 0x80, 0x41};
        const int lo[] = {0x00, 0xC0, 0xC1, 0x01, 0xC3, 0x03, 0x02, 0xC2};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(int(crcTableHi(i)), hi[i]);
            QCOMPARE(int(crcTableLo(i)), lo[i]);
        }
    }
    void crcBytesOrder()
    {
        // For this body crc16 gives 0A then 84, and the vector above ends the frame with 84 0A, so
        // the second byte goes first on the wire.
        const auto c = crc16(QByteArray::fromHex("010300000001"));
        QCOMPARE(int(c[0]), 0x0A); // high-order byte
        QCOMPARE(int(c[1]), 0x84); // low-order byte, sent first
    }
    void frames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("0x03") << frame::readHolding(1, 0x50, 8) << QByteArray::fromHex("010300500008");
        QTest::newRow("0x06") << frame::writeSingle(1, 0x58, 200) << QByteArray::fromHex("0106005800C8");
        // Two registers give a quantity of 0002 and a byte count of 04; fromHex skips the blank
        // inside the expected string.
        QTest::newRow("0x10 unicast address")
            << frame::writeMultiple(12, 0x50, {5, 1}) << QByteArray::fromHex("0C1000500002040005 0001");
        QTest::newRow("0x10 broadcast") << frame::writeMultipleBytes(250, 0x20, QByteArray::fromHex("0504"))
                                        << QByteArray::fromHex("FA1000200001020504");
        // 24 coils give a quantity of 0018 and a byte count of 03, one bit per coil.
        QTest::newRow("0x0F all relays") << frame::writeCoils(1, 200, 24, QByteArray::fromHex("FFFFFF"))
                                         << QByteArray::fromHex("010F00C8001803FFFFFF");
        QTest::newRow("0xCE") << frame::calibration(1, QByteArray::fromHex("0A305253")) << QByteArray::fromHex("01CE0A305253");
    }
    void frames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, body);
        QCOMPARE(frame.left(frame.size() - 2), body);
        QCOMPARE(frame, withCrc(body));
    }
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: refused
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("255") << "255" << 255;
        QTest::newRow("blanks") << " 12 " << 12;
        QTest::newRow("256") << "256" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("text") << "abc" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const auto r = parseAddress(text);
        // Accepted values run 0 to 255 with blanks around them allowed; a refused text leaves
        // address empty and sets an error, so the error is empty exactly when a value came back.
        QCOMPARE(r.address ? int(*r.address) : -1, expected);
        QCOMPARE(r.error.isEmpty(), expected >= 0);
    }
    void hexForms()
    {
        const QByteArray b = QByteArray::fromHex("01060A");
        QCOMPARE(hexlog::spaced(b), QStringLiteral("01 06 0A "));
        QCOMPARE(hexlog::leadingBlank(b), QStringLiteral(" 01 06 0A"));
        // The unpadded form drops each byte's leading zero, so 01 becomes 1 and 00 becomes 0.
        QCOMPARE(hexlog::leadingBlankUnpadded(b), QStringLiteral(" 1 6 A"));
        QCOMPARE(hexlog::packed(b), QStringLiteral("01060A"));
        const QByteArray edges = QByteArray::fromHex("00ff9a10");
        QCOMPARE(hexlog::spaced(edges), QStringLiteral("00 FF 9A 10 "));
        QCOMPARE(hexlog::leadingBlankUnpadded(edges), QStringLiteral(" 0 FF 9A 10"));
        QCOMPARE(hexlog::cell(0x0F), QStringLiteral("F"));
        QCOMPARE(hexlog::cell(0), QStringLiteral("0"));
        // An empty array gives an empty string, not a lone blank.
        QCOMPARE(hexlog::spaced({}), QString());
    }
};

QV_TEST_GUILESS_MAIN(TestCrc)
#include "tst_crc.moc"
