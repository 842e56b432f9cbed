/*
 * Supplies Perl stream bodies with fixed output and timing; each ends in a sleep, so the stream
 * stays up after its last line and exits early only where the body says so.
 */
#include "StandInStreams.h"

namespace quorvel::test::standInStream {

QString streamInOddChunks()
{
    // The four-argument select() sleeps for a fraction of a second, which gives the reader time to
    // take in each half as its own chunk.
    return QStringLiteral(R"PERL(
            print '{"type":"data","payload":{"title":"A"';
            select(undef, undef, undef, 0.2);
            print "}}\n", '{"type":"status"}', "\n", '{"type":"data","payload":{"title":"B"}}', "\n",
                  '{"type":"data"}', "\n", "not json\n", "[1,2]\n", "\n", '{"payload":{"title":"X"}}', "\n",
                  '{"type":"data","payload":[1]}', "\n", '{"type":"da';
            select(undef, undef, undef, 0.2);
            print 'ta","payload":{"title":"C"}}', "\n";
            sleep 30;
        )PERL");
}

QString overlongLineThenState()
{
    // 17 * 1024 * 1024 is 17825792 bytes, past the engine's limit of 16777216.
    return QStringLiteral(R"PERL(
            print 'x' x (17 * 1024 * 1024), "\n";
            print '{"type":"data","payload":{"title":"after"}}', "\n";
            sleep 30;
        )PERL");
}

QString diesMidLineThenStreams()
{
    // The count lives in a file because each run is a new process: no file means run 1, and a
    // stored 1 makes run 2.
    return QStringLiteral(R"PERL(
            my $runs = "$root/runs";
            my $run = 1;
            if (open my $in, '<', $runs) { $run = <$in> + 1; close $in; }
            open my $out, '>', $runs or die; print $out $run; close $out;
            if ($run == 1) { print '{"type":"data","payload":{"title":"cut'; exit 7; }
            print '{"type":"data","payload":{"title":"run ', $run, '"}}', "\n";
            sleep 30;
        )PERL");
}

QString recordsItsPidThenStreams()
{
    return QStringLiteral(R"PERL(
            open my $out, '>', "$root/pid" or die; print $out $$; close $out;
            print '{"type":"data","payload":{"title":"on"}}', "\n";
            sleep 30;
        )PERL");
}

} // namespace quorvel::test::standInStream
