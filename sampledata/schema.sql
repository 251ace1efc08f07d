-- DBDEMOS, the sample database of the demonstration client: the tables its example scripts query.
-- Both engines read this text. SQLite takes the declared type names as they stand; PostgreSQL gets
-- the types MEMO and GRAPHIC from postgresql.sql, read before this file.

CREATE TABLE biolife (
  Species_No   INTEGER PRIMARY KEY,
  Category     VARCHAR(15),
  Common_Name  VARCHAR(30),
  Species_Name VARCHAR(40),
  Length_Cm    FLOAT,
  Depth_M      SMALLINT,
  Weight_Kg    NUMERIC(8,2),
  Market_Price MONEY,
  Notes        MEMO,
  Graphic      GRAPHIC
);

CREATE TABLE Clients (
  Acct_Nbr   INTEGER PRIMARY KEY,
  First_Name VARCHAR(16),
  Last_Name  VARCHAR(16),
  Address_1  VARCHAR(40),
  City       VARCHAR(20),
  State      VARCHAR(14),
  Zip        VARCHAR(8),
  Telephone  VARCHAR(15),
  Date_Open  DATE
);

CREATE TABLE Customer (
  CustNo  INTEGER PRIMARY KEY,
  Company VARCHAR(40),
  Addr1   VARCHAR(40),
  City    VARCHAR(20),
  State   VARCHAR(20),
  Country VARCHAR(20),
  Phone   VARCHAR(15)
);

CREATE TABLE Orders (
  OrderNo       INTEGER PRIMARY KEY,
  CustNo        INTEGER NOT NULL REFERENCES Customer (CustNo),
  SaleDate      DATE,
  ShipDate      DATE,
  ItemsTotal    NUMERIC(12,2),
  AmountPaid    NUMERIC(12,2),
  PaymentMethod VARCHAR(7)
);
