# The pictures the two demo scripts take, in order: the playthrough's, then the continuation's.
set(VEK_PLAYTHROUGH_SHOTS
    01-logos.png)
