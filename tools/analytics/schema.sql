-- The analytics store: one row per event the game sent (ClickHouse 18.16 or later).
-- The game uploads rows as JSON lines, `INSERT INTO tarvex.events FORMAT JSONEachRow`, with
-- every column but received_time and event_date (src/platform/local/clickhouse_row.h).
-- Parameters are two parallel arrays: param_values[i] is the value of param_keys[i], as
-- text; `param_values[indexOf(param_keys, 'level')]` reads one (empty when absent).
-- The rows are sorted by event name first, as every query of the report picks events by
-- name, then by player and time, which is the order of one player's story.
-- Safe to apply again: nothing is dropped.

CREATE DATABASE IF NOT EXISTS tarvex;

CREATE TABLE IF NOT EXISTS tarvex.events
(
    event_time      DateTime,                 -- the game's clock when the event was raised (Unix seconds)
    received_time   DateTime MATERIALIZED now(),  -- the server's clock when the row arrived
    event_date      Date MATERIALIZED toDate(event_time),
    installation_id String,                   -- 32 hex digits, made once per installation
    session_id      String,                   -- 32 hex digits, new at every launch
    seq             UInt32,                   -- the event's number in its session, from 1
    app_version     String,
    name            String,                   -- "level_show", "game_over", ...; "user_property" for one
    param_keys      Array(String),
    param_values    Array(String),
    days            Int32                     -- days since the first play; -1 for events without one
)
ENGINE = MergeTree
PARTITION BY toYYYYMM(event_date)
ORDER BY (name, installation_id, event_time, session_id, seq);
