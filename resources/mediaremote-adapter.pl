#!/usr/bin/perl
# Quorvel's now-playing adapter: reports the desktop's media players (MPRIS on the session bus) and
# passes playback commands to them. Usage:
#   mediaremote-adapter.pl FRAMEWORK get
#   mediaremote-adapter.pl FRAMEWORK stream [--no-diff] [--debounce=MS]
#   mediaremote-adapter.pl FRAMEWORK send NUMBER
#   mediaremote-adapter.pl FRAMEWORK seek MICROSECONDS
# FRAMEWORK is the folder holding the installed library "MediaRemoteAdapter".
use strict;
use warnings;
use File::Spec;

my ($framework, @arguments) = @ARGV;
unless (defined $framework && @arguments) {
    print STDERR "usage: mediaremote-adapter.pl FRAMEWORK get|stream|send|seek ...\n";
    exit 2;
}

# Absolute, so require loads this very file instead of searching the module path.
my $library = File::Spec->rel2abs("$framework/MediaRemoteAdapter");
unless (-f $library) {
    print STDERR "adapter library missing: $library\n";
    exit 1;
}
unless (eval { require $library; 1 }) {
    my $reason = $@;
    $reason =~ s/\s+\z//;
    print STDERR "adapter library failed to load: $reason\n";
    exit 1;
}

exit MediaRemoteAdapter::main($framework, @arguments);
