-- PostgreSQL's names for the memo and picture types that schema.sql declares.
CREATE DOMAIN memo AS text;
CREATE DOMAIN graphic AS bytea;
