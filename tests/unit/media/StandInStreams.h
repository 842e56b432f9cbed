#pragma once

#include <QString>

// Perl bodies for the stand-in adapter's stream (see AdapterFixture::writeScript). They live apart
// from the test classes because the meta-object compiler does not read Perl inside raw strings.
namespace quorvel::test::standInStream {

// A state split across writes, foreign and malformed lines, a state without payload, a line split mid-word.
QString streamInOddChunks();
// A line of 17 MiB, then one state.
QString overlongLineThenState();
// The first run dies in the middle of a line; later runs stream one state with their run number.
QString diesMidLineThenStreams();
// Writes its process id to "$root/pid", then streams one state.
QString recordsItsPidThenStreams();

} // namespace quorvel::test::standInStream
